// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DateText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr TDateTime NewYear2006 = 38718;      // 2006-1-1
constexpr TDateTime MidYear2006 = 38898;      // 2006-6-30
constexpr double NineOhFiveOhSeven = (9 * 3600 + 5 * 60 + 7) / 86400.0;

struct WriteCase {
    TDateTime value;
    const char *text;
};

void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.text; }

class DateTimeToStrTest : public testing::TestWithParam<WriteCase> {};

TEST_P(DateTimeToStrTest, writesShortDateAndTimeUnlessMidnight) {
    EXPECT_EQ(DateTimeToStr(GetParam().value), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Values, DateTimeToStrTest,
    testing::Values(WriteCase{NewYear2006, "2006-1-1"}, WriteCase{MidYear2006, "2006-6-30"},
                    WriteCase{MidYear2006 + NineOhFiveOhSeven, "2006-6-30 9:05:07"},
                    WriteCase{0, "1899-12-30"}, WriteCase{-1.25, "1899-12-29 6:00:00"},
                    // A fraction a hair below the next midnight is that midnight.
                    WriteCase{NewYear2006 + 0.9999999999, "2006-1-2"},
                    // Half a second past midnight is not midnight; the time shows whole seconds.
                    WriteCase{NewYear2006 + 0.5 / 86400, "2006-1-1 0:00:00"},
                    WriteCase{MidYear2006 + 86399 / 86400.0, "2006-6-30 23:59:59"},
                    WriteCase{-657799, "0099-1-1"})); // the year keeps four digits

struct ReadCase {
    const char *text;
    TDateTime value;
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class TryStrToDateTimeTest : public testing::TestWithParam<ReadCase> {};

TEST_P(TryStrToDateTimeTest, readsDateWithOrWithoutTime) {
    const std::optional<TDateTime> value = TryStrToDateTime(QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(value.has_value());
    EXPECT_DOUBLE_EQ(*value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Valid, TryStrToDateTimeTest,
    testing::Values(ReadCase{"2006-1-1", NewYear2006}, ReadCase{"2006-01-01", NewYear2006},
                    ReadCase{" 2006-6-30 ", MidYear2006},
                    ReadCase{"2006-6-30 9:05:07", MidYear2006 + NineOhFiveOhSeven},
                    ReadCase{"2006-6-30 9:05", MidYear2006 + (9 * 60 + 5) / 1440.0},
                    ReadCase{"2006-6-30 0:00:00", MidYear2006}, ReadCase{"1899-12-29 6:00:00", -1.25},
                    ReadCase{"0099-1-1", -657799}, ReadCase{"2006-6-30  \t9:05", MidYear2006 + (9 * 60 + 5) / 1440.0},
                    ReadCase{"-0001-12-31", -693594})); // a year before the common era

class NotADateTest : public testing::TestWithParam<const char *> {};

TEST_P(NotADateTest, givesNothing) {
    EXPECT_FALSE(TryStrToDateTime(QString::fromUtf8(GetParam())).has_value());
}

INSTANTIATE_TEST_SUITE_P(Invalid, NotADateTest,
                         testing::Values("", "abc", "2006-13-1", "2006-2-30", "2006/1/1",
                                         "2006-1-1x", "2006-1-1 25:00:00", "2006-1-1 9:05:07 x",
                                         "38718"));

TEST(DateTimeTest, convertsQDateTimeBothWaysWithoutShifting) {
    const QDateTime moment(QDate(2006, 6, 30), QTime(9, 5, 7));
    EXPECT_DOUBLE_EQ(ToDateTime(moment), MidYear2006 + NineOhFiveOhSeven);
    EXPECT_EQ(FromDateTime(MidYear2006 + NineOhFiveOhSeven), moment);
    EXPECT_EQ(QString::fromUtf8("2006-6-30 9:05:07"), DateTimeToStr(*TryStrToDateTime(DateTimeToStr(ToDateTime(moment)))));
}

} // namespace
