// SPDX-License-Identifier: GPL-3.0-or-later
// Which months' lists the months form reads, and until when Sina's lists are kept.

#include "common/TradingSessions.h"
#include "quoted/terms/KeptOptionLists.h"
#include "quoted/terms/ListedMonths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ListedMonthsTest, shouldReadThisMonthTheTwoAfterAndTheNextTwoQuarterlyMonths) {
    struct Row {
        QDate today;
        const char *months;
    };
    for (const Row row : {
             // Before December's expiry the exchange lists 2612, 2701, 2703, 2706; after it 2701,
             // 2702, 2703, 2706.
             Row{QDate(2026, 12, 16), "2612,2701,2702,2703,2706"},
             // March: before its expiry Mar, Apr, Jun, Sep; after it Apr, May, Jun, Sep.
             Row{QDate(2026, 3, 30), "2603,2604,2605,2606,2609"},
             // January: Jan, Feb, Mar, Jun before; Feb, Mar, Jun, Sep after.
             Row{QDate(2027, 1, 4), "2701,2702,2703,2706,2709"},
             Row{QDate(2026, 11, 1), "2611,2612,2701,2703,2706"},
         })
        EXPECT_EQ(ListedMonthCandidates(row.today).join(u',').toStdString(), row.months)
            << row.today.toString(Qt::ISODate).toStdString();
}

TEST(ListedMonthsTest, shouldKeepListsUntilTheNextTradingDaysFirstSession) {
    struct Row {
        QDateTime fetched; // Beijing time
        QDateTime until;
    };
    const auto beijing = [](int month, int day, int hour, int minute) {
        return BeijingMoment(QDate(2026, month, day), QTime(hour, minute));
    };
    for (const Row &row : {
             Row{beijing(12, 16, 10, 41), beijing(12, 17, 9, 30)}, // Wednesday, in the morning session
             Row{beijing(12, 16, 13, 5), beijing(12, 17, 9, 30)},  // its afternoon
             Row{beijing(12, 16, 8, 0), beijing(12, 16, 9, 30)},   // before the day's first session
             Row{beijing(12, 18, 20, 0), beijing(12, 21, 9, 30)},  // Friday evening: Monday
             Row{beijing(12, 19, 11, 0), beijing(12, 21, 9, 30)},  // Saturday
         })
        EXPECT_EQ(ListsKeptUntil(row.fetched.toUTC()), row.until) << row.fetched.toString(Qt::ISODate).toStdString();
}

TEST(KeptOptionListsTest, shouldFindListsUntilTheNextTradingDayWithTheExpiryOnceKnown) {
    TKeptOptionLists lists;
    const QDateTime wednesday = BeijingMoment(QDate(2026, 12, 16), QTime(10, 41));
    lists.Keep(QStringLiteral("510050"), QStringLiteral("2703"), {QStringLiteral("10009001")},
               {QStringLiteral("10009011")}, wednesday);
    lists.KeepExpiry(QStringLiteral("510050"), QStringLiteral("2703"), QStringLiteral("2027-03-24"));

    const TKeptOptionLists::TMonth *evening =
        lists.Find(QStringLiteral("510050"), QStringLiteral("2703"), wednesday.addSecs(10 * 3600));
    ASSERT_NE(evening, nullptr);
    EXPECT_EQ(evening->Calls, QStringList{QStringLiteral("10009001")});
    EXPECT_EQ(evening->Puts, QStringList{QStringLiteral("10009011")});
    EXPECT_EQ(evening->Expiry, QStringLiteral("2027-03-24"));
    EXPECT_EQ(lists.Find(QStringLiteral("510050"), QStringLiteral("2612"), wednesday), nullptr);
    EXPECT_EQ(lists.Find(QStringLiteral("510300"), QStringLiteral("2703"), wednesday), nullptr);
    EXPECT_EQ(lists.Find(QStringLiteral("510050"), QStringLiteral("2703"),
                         BeijingMoment(QDate(2026, 12, 17), QTime(9, 30))),
              nullptr);
}

} // namespace
