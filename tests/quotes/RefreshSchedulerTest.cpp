// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/RefreshScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Indexes = std::vector<int>;

// Sends what may go now, each request under way; gives the requests sent.
Indexes SendAll(TRefreshScheduler &scheduler) {
    Indexes sent;
    while (const std::optional<int> k = scheduler.NextToSend()) {
        scheduler.SentUnderWay(*k);
        sent.push_back(*k);
    }
    return sent;
}

// Takes every result that may be taken now, in list order.
Indexes ReceiveAll(TRefreshScheduler &scheduler) {
    Indexes received;
    while (const std::optional<int> k = scheduler.NextToReceive()) {
        scheduler.Received();
        received.push_back(*k);
    }
    return received;
}

struct SendRow {
    const char *name;
    int warrants;
    int connections;
    Indexes firstSent; // before any answer
};

class RefreshSchedulerSendTest : public testing::TestWithParam<SendRow> {};

TEST_P(RefreshSchedulerSendTest, sendsInListOrderUpToTheConnections) {
    TRefreshScheduler scheduler;
    scheduler.Begin(GetParam().warrants, GetParam().connections);
    EXPECT_EQ(SendAll(scheduler), GetParam().firstSent);
    EXPECT_EQ(scheduler.UnderWay(), int(GetParam().firstSent.size()));
    EXPECT_EQ(scheduler.AllReceived(), GetParam().warrants == 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, RefreshSchedulerSendTest,
                         testing::Values(SendRow{"NoWarrants", 0, 1, {}}, SendRow{"OneAtATime", 2, 1, {0}},
                                         SendRow{"Three", 2, 3, {0, 1, 2}},
                                         SendRow{"MoreConnectionsThanRequests", 1, 6, {0, 1, 2, 3}},
                                         SendRow{"NoConnectionIsOne", 1, 0, {0}}),
                         [](const auto &info) { return std::string(info.param.name); });

struct OrderRow {
    const char *name;
    Indexes endOrder;               // of the four requests of one warrant, all under way
    std::vector<Indexes> received;  // taken after each end
};

class RefreshSchedulerOrderTest : public testing::TestWithParam<OrderRow> {};

TEST_P(RefreshSchedulerOrderTest, takesResultsStrictlyInListOrder) {
    TRefreshScheduler scheduler;
    scheduler.Begin(1, 4);
    ASSERT_EQ(SendAll(scheduler), (Indexes{0, 1, 2, 3}));
    std::vector<Indexes> received;
    for (const int k : GetParam().endOrder) {
        scheduler.Ended(k);
        received.push_back(ReceiveAll(scheduler));
    }
    EXPECT_EQ(received, GetParam().received);
    EXPECT_TRUE(scheduler.AllReceived());
    EXPECT_EQ(scheduler.Uncommitted(), (std::pair{0, 1}));
}

INSTANTIATE_TEST_SUITE_P(Rows, RefreshSchedulerOrderTest,
                         testing::Values(OrderRow{"InOrder", {0, 1, 2, 3}, {{0}, {1}, {2}, {3}}},
                                         OrderRow{"Reversed", {3, 2, 1, 0}, {{}, {}, {}, {0, 1, 2, 3}}},
                                         OrderRow{"Mixed", {2, 0, 3, 1}, {{}, {0}, {}, {1, 2, 3}}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RefreshSchedulerTest, aWarrantWithoutBasesIsCompleteWithItsStockAndOnlyWholeWarrantsAreUncommitted) {
    TRefreshScheduler scheduler;
    scheduler.Begin(2, 1);
    ASSERT_EQ(SendAll(scheduler), Indexes{0});
    scheduler.Ended(0);
    EXPECT_EQ(ReceiveAll(scheduler), Indexes{0});
    EXPECT_EQ(SendAll(scheduler), Indexes{1});
    scheduler.PassRestOfWarrant(1); // its bases are not asked for
    EXPECT_FALSE(scheduler.NextToSend()) << "one connection, still under way";
    scheduler.Ended(1);
    EXPECT_EQ(ReceiveAll(scheduler), (Indexes{1, 2, 3}));
    EXPECT_EQ(scheduler.Uncommitted(), (std::pair{0, 1}));
    scheduler.Committed();
    EXPECT_EQ(scheduler.Uncommitted(), (std::pair{1, 1}));
    EXPECT_EQ(SendAll(scheduler), Indexes{4});
}

TEST(RefreshSchedulerTest, aPassedWarrantIsTakenWithoutAnyRequest) {
    TRefreshScheduler scheduler;
    scheduler.Begin(2, 1);
    scheduler.Passed(0); // not asked for
    scheduler.PassRestOfWarrant(0);
    EXPECT_EQ(scheduler.UnderWay(), 0);
    EXPECT_EQ(ReceiveAll(scheduler), (Indexes{0, 1, 2, 3}));
    EXPECT_EQ(SendAll(scheduler), Indexes{4});
}

TEST(RefreshSchedulerTest, endingBeforeAWarrantGivesBackItsResultsAndSendsNothingMore) {
    TRefreshScheduler scheduler;
    scheduler.Begin(3, 8);
    ASSERT_EQ(SendAll(scheduler), (Indexes{0, 1, 2, 3, 4, 5, 6, 7}));
    for (int k = 0; k < 6; ++k)
        scheduler.Ended(k);
    EXPECT_EQ(ReceiveAll(scheduler), (Indexes{0, 1, 2, 3, 4, 5}));

    scheduler.EndBefore(1); // the list holds one warrant now

    EXPECT_EQ(scheduler.Unreceived(), (std::pair{4, 8})) << "the second's requests, to abort";
    scheduler.ForgetUnreceived();
    EXPECT_EQ(scheduler.UnderWay(), 0);
    EXPECT_TRUE(scheduler.AllReceived());
    EXPECT_FALSE(scheduler.NextToSend());
    EXPECT_FALSE(scheduler.NextToReceive());
    EXPECT_EQ(scheduler.Uncommitted(), (std::pair{0, 1}));
}

TEST(RefreshSchedulerTest, forgettingTheRequestsUnderWayFreesTheirConnections) {
    TRefreshScheduler scheduler;
    scheduler.Begin(2, 2);
    ASSERT_EQ(SendAll(scheduler), (Indexes{0, 1}));
    scheduler.ForgetUnreceived();
    EXPECT_EQ(scheduler.UnderWay(), 0);
    EXPECT_EQ(scheduler.Unreceived(), (std::pair{0, 0}));
    scheduler.Ended(1); // a queued end of a forgotten request changes nothing
    EXPECT_EQ(scheduler.UnderWay(), 0);
    EXPECT_FALSE(scheduler.NextToReceive());
}

} // namespace
