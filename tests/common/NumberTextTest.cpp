// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ConvertError.h"
#include "common/DecimalExpansion.h"
#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct FloatCase {
    double value;
    const char *text;
};

void PrintTo(const FloatCase &c, std::ostream *os) { *os << c.text; }

class FloatToStrTest : public testing::TestWithParam<FloatCase> {};

TEST_P(FloatToStrTest, writesTheGeneralNumberFormat) {
    EXPECT_EQ(FloatToStr(GetParam().value), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrTest,
    testing::Values(FloatCase{1, "1"}, FloatCase{0.5, "0.5"}, FloatCase{13.6, "13.6"},
                    FloatCase{0.018, "0.018"}, FloatCase{0.1 + 0.2, "0.3"},
                    FloatCase{1.0 / 3, "0.333333333333333"}, FloatCase{2.0 / 3, "0.666666666666667"},
                    FloatCase{1e14, "100000000000000"}, FloatCase{1e15, "1E15"},
                    FloatCase{0.0001, "0.0001"}, FloatCase{0.00012345, "0.00012345"},
                    FloatCase{0.00001, "1E-5"}, FloatCase{123456789012345678.0, "1.23456789012346E17"},
                    // 15 nines and a tenth round up into the next power of ten.
                    FloatCase{999999999999999.9, "1E15"}, FloatCase{-2.5, "-2.5"},
                    FloatCase{-1.5e-10, "-1.5E-10"}, FloatCase{1.7976931348623157e308, "1.79769313486232E308"},
                    FloatCase{5e-324, "4.94065645841247E-324"}, FloatCase{0, "0"},
                    FloatCase{-0.0, "0"}, FloatCase{Inf, "INF"}, FloatCase{-Inf, "-INF"},
                    FloatCase{NaN, "NAN"}));

struct ReadCase {
    const char *text;
    double value;
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class TryStrToFloatTest : public testing::TestWithParam<ReadCase> {};

TEST_P(TryStrToFloatTest, readsTheNumberSyntax) {
    const std::optional<double> value = TryStrToFloat(QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, GetParam().value);
    EXPECT_FALSE(std::signbit(*value) && *value == 0) << "negative zero";
}

INSTANTIATE_TEST_SUITE_P(
    Valid, TryStrToFloatTest,
    testing::Values(ReadCase{".", 0}, ReadCase{"-.", 0}, ReadCase{" 2.5 ", 2.5}, ReadCase{"1e3", 1000},
                    ReadCase{"1E-5", 1e-5}, ReadCase{"1e+2", 100}, ReadCase{"+1.5", 1.5},
                    ReadCase{"-0.5", -0.5}, ReadCase{"-0", 0}, ReadCase{"1.", 1}, ReadCase{".5", 0.5},
                    ReadCase{"0018", 18}, ReadCase{"0.1", 0.1}, ReadCase{"4.5", 4.5},
                    ReadCase{"1.79769313486231e308", 1.79769313486231e308},
                    // Below the smallest double the value is zero, not out of range.
                    ReadCase{"1e-400", 0}));

class NotAFloatTest : public testing::TestWithParam<const char *> {};

TEST_P(NotAFloatTest, isRejectedWithTheOriginalTextInTheMessage) {
    const QString text = QString::fromUtf8(GetParam());
    EXPECT_FALSE(TryStrToFloat(text).has_value());
    try {
        StrToFloat(text);
        FAIL() << "no EConvertError";
    } catch (const EConvertError &error) {
        EXPECT_EQ(error.message(), u'\'' + text + QStringLiteral("' is not a valid floating point value"));
    }
}

INSTANTIATE_TEST_SUITE_P(Invalid, NotAFloatTest,
                         testing::Values("", " ", "-", "+", "1,5", "1,000", "abc", "1e5000",
                                         "-1e5000", "1.2.3", "1e", "1e+", "e5", "1 2", "--1",
                                         "INF", "NAN", "0x10", "１", "1e5 x", "2.5\n"));

struct IntCase {
    const char *text;
    int value;
};

void PrintTo(const IntCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class TryStrToIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(TryStrToIntTest, readsA32BitDecimal) {
    EXPECT_EQ(TryStrToInt(QString::fromUtf8(GetParam().text)), std::optional<int>(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(Valid, TryStrToIntTest,
                         testing::Values(IntCase{"42", 42}, IntCase{" -7 ", -7}, IntCase{"+3", 3},
                                         IntCase{"007", 7}, IntCase{"2147483647", 2147483647},
                                         IntCase{"-2147483648", -2147483647 - 1}));

class NotAnIntTest : public testing::TestWithParam<const char *> {};

TEST_P(NotAnIntTest, isRejectedWithTheOriginalTextInTheMessage) {
    const QString text = QString::fromUtf8(GetParam());
    EXPECT_FALSE(TryStrToInt(text).has_value());
    try {
        StrToInt(text);
        FAIL() << "no EConvertError";
    } catch (const EConvertError &error) {
        EXPECT_EQ(error.message(), u'\'' + text + QStringLiteral("' is not a valid integer value"));
    }
}

INSTANTIATE_TEST_SUITE_P(Invalid, NotAnIntTest,
                         testing::Values("", " ", "-", "+", "2147483648", "-2147483649",
                                         "99999999999999999999", "1.0", "1e3", "abc", "0x10",
                                         "1 2", "1,000"));

struct FixedCase {
    double value;
    const char *price;
};

void PrintTo(const FixedCase &c, std::ostream *os) { *os << c.price; }

class FormatPriceTest : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatPriceTest, roundsHalvesAwayFromZeroOnEighteenDigits) {
    EXPECT_EQ(FormatPrice(GetParam().value), QString::fromUtf8(GetParam().price));
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatPriceTest,
    testing::Values(FixedCase{3.5, "3.500"}, FixedCase{0, "0.000"}, FixedCase{-0.0, "0.000"},
                    FixedCase{2.0625, "2.063"}, FixedCase{-2.0625, "-2.063"},
                    FixedCase{-0.0004, "0.000"}, FixedCase{0.0004, "0.000"},
                    // 1.0005 is stored as 1.000499999999999944...: below the half.
                    FixedCase{1.0005, "1.000"}, FixedCase{0.0005, "0.001"},
                    FixedCase{-0.0005, "-0.001"}, FixedCase{0.9996, "1.000"},
                    FixedCase{999.9996, "1000.000"}, FixedCase{0.1 + 0.2, "0.300"},
                    FixedCase{1234567.891, "1234567.891"},
                    FixedCase{1e20, "100000000000000000000.000"}, FixedCase{1e-20, "0.000"},
                    FixedCase{-1e-20, "0.000"}, FixedCase{Inf, "INF"}, FixedCase{NaN, "NAN"}));

class FormatPercentTest : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatPercentTest, showsTwoDecimalsAndASignWithoutScaling) {
    EXPECT_EQ(FormatPercent(GetParam().value), QString::fromUtf8(GetParam().price));
}

INSTANTIATE_TEST_SUITE_P(Values, FormatPercentTest,
                         testing::Values(FixedCase{0, "0.00%"}, FixedCase{1200, "1200.00%"},
                                         FixedCase{0.125, "0.13%"}, FixedCase{-0.125, "-0.13%"},
                                         FixedCase{-0.004, "0.00%"}, FixedCase{37.4666, "37.47%"},
                                         FixedCase{-11.1111, "-11.11%"}));

TEST(FormatFixedTest, writesNoSeparatorForNoDecimals) {
    EXPECT_EQ(FormatFixed(2.5, 0), QStringLiteral("3"));
    EXPECT_EQ(FormatFixed(-0.4, 0), QStringLiteral("0"));
    EXPECT_EQ(FormatFixed(0.125, 1), QStringLiteral("0.1"));
}

// The grid's text of `value` from its decimal expansion alone, digit by digit.
QString TextFromExpansion(double value, int places) {
    TDecimalExpansion d = TDecimalExpansion::Of(value);
    d.KeepPlaces(places);
    QString text = d.negative && !d.digits.empty() ? QStringLiteral("-") : QString();
    const auto digit = [&](int i) {
        return i >= 0 && i < int(d.digits.size()) ? QChar(d.digits[size_t(i)]) : QChar(u'0');
    };
    if (d.exponent <= 0)
        text += u'0';
    for (int i = 0; i < d.exponent; ++i)
        text += digit(i);
    if (places > 0)
        text += u'.';
    for (int i = 0; i < places; ++i)
        text += digit(d.exponent + i);
    return text;
}

struct SweepCase {
    const char *name;
    int places;
    double first, step;
    int count;
};

class FormatFixedSweepTest : public testing::TestWithParam<SweepCase> {};

// Values just below, at and just above the halves of the last place kept, written as decimal
// text the way prices reach the grid, and values of every size: the fast way must round each
// as the decimal expansion does.
TEST_P(FormatFixedSweepTest, roundsAsTheDecimalExpansionDoes) {
    const SweepCase &sweep = GetParam();
    for (int i = 0; i < sweep.count; ++i) {
        const double center = sweep.first + sweep.step * i;
        for (const double nudge : {-1e-12, 0.0, 1e-12}) {
            char text[64];
            std::snprintf(text, sizeof text, "%.12f", center + nudge);
            for (const double value : {std::strtod(text, nullptr), -std::strtod(text, nullptr)})
                ASSERT_EQ(FormatFixed(value, sweep.places), TextFromExpansion(value, sweep.places))
                    << text << " to " << sweep.places << " places";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, FormatFixedSweepTest,
    testing::Values(SweepCase{"PriceHalves", 3, 0.0005, 0.001, 20000},
                    SweepCase{"OptionPriceHalves", 4, 0.00005, 0.0001, 20000},
                    SweepCase{"PercentHalves", 2, 0.005, 0.01, 20000},
                    SweepCase{"WholeHalves", 0, 0.5, 1, 2000},
                    SweepCase{"LargeValues", 3, 999999.0005, 0.37, 2000},
                    SweepCase{"BeyondTheFastRange", 2, 9999999.995, 1000.01, 200},
                    SweepCase{"Tiny", 4, 1e-9, 3.7e-7, 2000}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
