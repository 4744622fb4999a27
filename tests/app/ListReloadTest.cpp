// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ListReload.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// A table of warrants named by their codes, each code both the warrant's and its stock's.
struct Listing {
    TStockTable Stocks{};
    int Count = 0;
    Listing(std::initializer_list<const char *> codes) {
        for (const char *code : codes) {
            Stocks[Count].QZCode = Stocks[Count].GPCode = QString::fromLatin1(code);
            Stocks[Count].ZXQZJG = 0.5;
            Stocks[Count].JGBDL = 0.3;
            ++Count;
        }
    }
};

struct FollowRow {
    const char *name;
    Listing before, after;
    int row, expected;
};

class FollowedRowTest : public ::testing::TestWithParam<FollowRow> {};

TEST_P(FollowedRowTest, theRowOfTheSameWarrantOrTheSamePlace) {
    const FollowRow &t = GetParam();
    EXPECT_EQ(FollowedRow(t.before.Stocks, t.before.Count, t.after.Stocks, t.after.Count, t.row), t.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FollowedRowTest,
    ::testing::Values(FollowRow{"MovedUp", {"A", "B", "C"}, {"B", "C"}, 3, 2},
                      FollowRow{"MovedDown", {"A", "B"}, {"X", "Y", "A", "B"}, 1, 3},
                      FollowRow{"GoneLeavesItsPlace", {"A", "B", "C"}, {"A", "C"}, 2, 2},
                      FollowRow{"GoneAtTheEndTakesTheLast", {"A", "B", "C"}, {"A", "B"}, 3, 2},
                      FollowRow{"ListedTwiceTakesTheNearer", {"X", "Y", "A"}, {"A", "X", "A"}, 3, 3},
                      FollowRow{"NoneStaysNone", {"A", "B"}, {"B"}, 0, 0},
                      FollowRow{"EmptyListHasNone", {"A"}, {}, 1, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SameListingTest, digitsBeyondTheFilesFifteenAreTheSameAndAPriceIsNot) {
    const Listing read({"A", "B"});
    Listing held = read;
    held.Stocks[1].JGBDL = 0.1 + 0.2; // 0.30000000000000004, beyond a 15-digit text
    held.Stocks[1].ZXQZJG = 0.5000000000000001;
    EXPECT_TRUE(SameListing(held.Stocks, held.Count, read.Stocks, read.Count));

    held.Stocks[1].ZXQZJG = 0.51;
    EXPECT_FALSE(SameListing(held.Stocks, held.Count, read.Stocks, read.Count));
    EXPECT_FALSE(SameListing(read.Stocks, 1, read.Stocks, read.Count)) << "a row fewer";
}

struct HoldingChange {
    const char *name;
    void (*change)(TStockInfo &);
};

class SameListingHoldingsTest : public ::testing::TestWithParam<HoldingChange> {};

// Another program that changes only what a row holds changes the listing: the window reads it again.
TEST_P(SameListingHoldingsTest, aChangeOfWhatARowHoldsIsAnotherListing) {
    const Listing read({"A", "B"});
    Listing held = read;
    GetParam().change(held.Stocks[1]);
    EXPECT_FALSE(SameListing(held.Stocks, held.Count, read.Stocks, read.Count));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SameListingHoldingsTest,
    ::testing::Values(HoldingChange{"Quantity", [](TStockInfo &s) { s.CCSL = -3; }},
                      HoldingChange{"Unit", [](TStockInfo &s) { s.HYDW = 10220; }},
                      HoldingChange{"CallLevel", [](TStockInfo &s) { s.SHJ = 405; }},
                      HoldingChange{"Category", [](TStockInfo &s) { s.NRLB = QStringLiteral("R"); }},
                      HoldingChange{"PreviousClose", [](TStockInfo &s) { s.ZRSPJ = 0.455; }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
