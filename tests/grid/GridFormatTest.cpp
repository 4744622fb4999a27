// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridFormat.h"

#include "common/InstrumentKind.h"
#include "ScopedZone.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FigureCase {
    const char *name;
    TFigure figure;
    TFigureKind kind;
    qint32 rule;
    const char *text;
};

void PrintTo(const FigureCase &c, std::ostream *os) { *os << c.name; }

class FigureTextTest : public testing::TestWithParam<FigureCase> {};

TEST_P(FigureTextTest, writesTheFigureAsItsCellShowsIt) {
    const FigureCase &c = GetParam();
    EXPECT_EQ(RowFigureText(c.figure, c.kind, c.rule), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Figures, FigureTextTest,
    testing::Values(
        FigureCase{"priceThreeDecimals", 1.5, TFigureKind::Price, ShanghaiRule, "1.500"},
        FigureCase{"priceHalfAwayFromZero", 0.0005, TFigureKind::Price, ShenzhenRule, "0.001"},
        FigureCase{"negativePrice", -0.25, TFigureKind::Price, ShanghaiRule, "-0.250"},
        FigureCase{"negativeZeroHasNoSign", -0.0001, TFigureKind::Price, ShanghaiRule, "0.000"},
        FigureCase{"optionPriceFourDecimals", 1.23456, TFigureKind::Price, EtfOptionRule, "1.2346"},
        FigureCase{"hongKongPriceThreeDecimals", 0.2, TFigureKind::Price, HongKongRule, "0.200"},
        FigureCase{"unknownRuleAsShenzhen", 2.0, TFigureKind::Price, 7, "2.000"},
        FigureCase{"percent", 37.4666, TFigureKind::Percent, ShanghaiRule, "37.47%"},
        FigureCase{"percentOfAnOptionRowTwoDecimals", 1200.0, TFigureKind::Percent, EtfOptionRule,
                   "1200.00%"},
        FigureCase{"noValuePrice", TNoFigure::NoValue, TFigureKind::Price, ShanghaiRule, "***"},
        FigureCase{"noValuePercent", TNoFigure::NoValue, TFigureKind::Percent, EtfOptionRule, "***"},
        FigureCase{"noDailyLimit", TNoFigure::NoDailyLimit, TFigureKind::Percent, HongKongRule, "—"},
        FigureCase{"noDailyLimitPrice", TNoFigure::NoDailyLimit, TFigureKind::Price, HongKongRule, "—"},
        FigureCase{"noSolution", TNoFigure::NoSolution, TFigureKind::Percent, ShanghaiRule, "无解"}),
    [](const testing::TestParamInfo<FigureCase> &info) { return std::string(info.param.name); });

TEST(GridFormatTest, recordTextsJoinCodeAndName) {
    const TStockGridRecord record{QStringLiteral("580000"), QStringLiteral("宝钢JTB1"), 0, 0, 0,
                                  QStringLiteral("600019"), QStringLiteral("Ｇ宝钢"), EtfOptionRule};
    EXPECT_EQ(WarrantNameText(record), QStringLiteral("580000-宝钢JTB1"));
    EXPECT_EQ(StockInfoText(record), QStringLiteral("600019---Ｇ宝钢"));
    EXPECT_EQ(MethodText(record.Rule), QStringLiteral("ETF期权"));
}

struct MarkCase {
    const char *name;
    TPriceMarkState mark;
    bool muted;
    const char *toolTip;
};

void PrintTo(const MarkCase &c, std::ostream *os) { *os << c.name; }

class PriceMarkTextTest : public testing::TestWithParam<MarkCase> {};

TEST_P(PriceMarkTextTest, mutesAndExplainsThePrice) {
    const ScopedZone zone("Asia/Shanghai");
    const MarkCase &c = GetParam();
    EXPECT_EQ(PriceMarkMutes(c.mark), c.muted);
    EXPECT_EQ(PriceMarkToolTip(c.mark), QString::fromUtf8(c.toolTip));
}

using TLast = TPriceMarkState::TLastRequest;
const QDateTime At = QDateTime::fromString(QStringLiteral("2026-12-16T10:00:05+08:00"), Qt::ISODate);
const QString Refused = QStringLiteral("行情服务器拒绝连接");

INSTANTIATE_TEST_SUITE_P(
    Marks, PriceMarkTextTest,
    testing::Values(
        MarkCase{"none", {}, false, ""},
        MarkCase{"fetched", {TLast::Fetched, false, At, {}, 0, At}, false, "更新于 10:00:05"},
        MarkCase{"fetchedLate", {TLast::Fetched, false, At, {}, 15, At}, false,
                 "更新于 10:00:05；行情约延迟15分钟"},
        MarkCase{"failed", {TLast::Failed, false, {}, Refused, 0, {}}, true, "未更新：行情服务器拒绝连接"},
        MarkCase{"staleNeverArrived", {TLast::None, true, {}, {}, 0, {}}, true,
                 "未更新：超过两个刷新间隔没有新价格"},
        MarkCase{"staleFetched", {TLast::Fetched, true, At, {}, 0, At}, true,
                 "未更新：超过两个刷新间隔没有新价格（上次更新 10:00:05）"},
        MarkCase{"staleFailed", {TLast::Failed, true, At, Refused, 0, At}, true,
                 "未更新：超过两个刷新间隔没有新价格（上次更新 10:00:05）；行情服务器拒绝连接"}),
    [](const testing::TestParamInfo<MarkCase> &info) { return std::string(info.param.name); });

// The tooltip of one mark on a machine in `zone` at `now`; times are ISO with their offset.
struct MarkTimeCase {
    const char *name;
    const char *zone;
    const char *now;
    TLast last;
    const char *at; // when the price last arrived; nullptr: never
    const char *toolTip;
};

void PrintTo(const MarkTimeCase &c, std::ostream *os) { *os << c.name; }

class PriceMarkTimeTest : public testing::TestWithParam<MarkTimeCase> {};

QDateTime Iso(const char *text) {
    return text ? QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate) : QDateTime();
}

TEST_P(PriceMarkTimeTest, tellsTheTimeInBeijingWithItsDateWhenNotToday) {
    const MarkTimeCase &c = GetParam();
    const ScopedZone zone(c.zone);
    const QString reason = c.last == TLast::Failed ? Refused : QString();
    const TPriceMarkState mark{c.last, false, Iso(c.at), reason, 0, Iso(c.now)};
    EXPECT_EQ(PriceMarkToolTip(mark), QString::fromUtf8(c.toolTip));
}

INSTANTIATE_TEST_SUITE_P(
    Times, PriceMarkTimeTest,
    testing::Values(
        // 07:30 on Saturday in Beijing is 23:30 on Friday in UTC: the Beijing day decides.
        MarkTimeCase{"utcMachineSameBeijingDay", "UTC", "2027-01-01T23:40:00Z", TLast::Fetched,
                     "2027-01-01T23:30:38Z", "更新于 07:30:38（北京时间）"},
        MarkTimeCase{"utcMachineBeijingDayBefore", "UTC", "2027-01-02T00:10:00Z", TLast::Fetched,
                     "2026-12-31T07:00:03Z", "更新于 12-31 15:00:03（北京时间）"},
        MarkTimeCase{"beijingMachineToday", "Asia/Shanghai", "2027-01-01T15:10:00+08:00",
                     TLast::Fetched, "2027-01-01T15:00:03+08:00", "更新于 15:00:03"},
        MarkTimeCase{"beijingMachineYesterday", "Asia/Shanghai", "2027-01-01T09:00:00+08:00",
                     TLast::Fetched, "2026-12-31T15:00:03+08:00", "更新于 12-31 15:00:03"},
        // Both on January 1st in New York, but 01:00 on the 2nd in Beijing.
        MarkTimeCase{"newYorkMachineOtherBeijingDay", "America/New_York", "2027-01-01T12:00:00-05:00",
                     TLast::Fetched, "2027-01-01T02:00:03-05:00", "更新于 01-01 15:00:03（北京时间）"},
        MarkTimeCase{"keptSinceYesterday", "Asia/Shanghai", "2027-01-01T09:30:00+08:00",
                     TLast::Failed, "2026-12-31T15:00:03+08:00",
                     "未更新：行情服务器拒绝连接；上次更新 12-31 15:00"},
        MarkTimeCase{"keptSinceTodayOnUtcMachine", "UTC", "2027-01-01T02:00:00Z", TLast::Failed,
                     "2027-01-01T01:30:00Z", "未更新：行情服务器拒绝连接；上次更新 09:30（北京时间）"},
        MarkTimeCase{"keptNeverArrived", "UTC", "2027-01-01T02:00:00Z", TLast::Failed, nullptr,
                     "未更新：行情服务器拒绝连接"}),
    [](const testing::TestParamInfo<MarkTimeCase> &info) { return std::string(info.param.name); });

// The price's own time, as the quote server said it, ends the tooltip with its whole date in
// Beijing time, however long before the fetch (Thursday's close fetched on Saturday morning).
struct QuoteTimeCase {
    const char *name;
    const char *zone;
    TLast last;
    bool stale;
    int delayMinutes;
    const char *quoteTime;
    const char *toolTip;
};

void PrintTo(const QuoteTimeCase &c, std::ostream *os) { *os << c.name; }

class PriceMarkQuoteTimeTest : public testing::TestWithParam<QuoteTimeCase> {};

TEST_P(PriceMarkQuoteTimeTest, endsWithTheQuotesOwnTimeAndDate) {
    const QuoteTimeCase &c = GetParam();
    const ScopedZone zone(c.zone);
    const QDateTime now = Iso("2027-01-02T07:30:50+08:00"), at = Iso("2027-01-02T07:30:38+08:00");
    const QString reason = c.last == TLast::Failed ? Refused : QString();
    const TPriceMarkState mark{c.last, c.stale, at, reason, c.delayMinutes, now, Iso(c.quoteTime)};
    EXPECT_EQ(PriceMarkToolTip(mark), QString::fromUtf8(c.toolTip));
    EXPECT_EQ(PriceMarkMutes(mark), c.stale || c.last == TLast::Failed) << "the quote's time never mutes a price";
}

INSTANTIATE_TEST_SUITE_P(
    QuoteTimes, PriceMarkQuoteTimeTest,
    testing::Values(
        QuoteTimeCase{"fetchedOnBeijingMachine", "Asia/Shanghai", TLast::Fetched, false, 0, "2026-12-31T15:00:03+08:00",
                      "更新于 07:30:38；行情时间 2026-12-31 15:00:03"},
        QuoteTimeCase{"fetchedOnUtcMachine", "UTC", TLast::Fetched, false, 0, "2026-12-31T07:00:03Z",
                      "更新于 07:30:38（北京时间）；行情时间 2026-12-31 15:00:03（北京时间）"},
        QuoteTimeCase{"ofTodayStillWithItsDate", "Asia/Shanghai", TLast::Fetched, false, 0,
                      "2027-01-02T07:29:00+08:00", "更新于 07:30:38；行情时间 2027-01-02 07:29:00"},
        QuoteTimeCase{"fetchedLate", "Asia/Hong_Kong", TLast::Fetched, false, 15, "2027-01-02T07:15:00+08:00",
                      "更新于 07:30:38；行情约延迟15分钟；行情时间 2027-01-02 07:15:00"},
        QuoteTimeCase{"kept", "Asia/Shanghai", TLast::Failed, false, 0, "2026-12-31T15:00:03+08:00",
                      "未更新：行情服务器拒绝连接；上次更新 07:30；行情时间 2026-12-31 15:00:03"},
        QuoteTimeCase{"stale", "Asia/Shanghai", TLast::Fetched, true, 0, "2026-12-31T15:00:03+08:00",
                      "未更新：超过两个刷新间隔没有新价格（上次更新 07:30:38）；行情时间 2026-12-31 15:00:03"},
        QuoteTimeCase{"noneSaid", "UTC", TLast::Fetched, false, 0, nullptr, "更新于 07:30:38（北京时间）"},
        QuoteTimeCase{"noMarkNoTooltip", "Asia/Shanghai", TLast::None, false, 0, "2026-12-31T15:00:03+08:00", ""}),
    [](const testing::TestParamInfo<QuoteTimeCase> &info) { return std::string(info.param.name); });

} // namespace
