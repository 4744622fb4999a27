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
        MarkCase{"fetched", {TLast::Fetched, false, At, {}, 0}, false, "更新于 10:00:05"},
        MarkCase{"fetchedLate", {TLast::Fetched, false, At, {}, 15}, false,
                 "更新于 10:00:05；行情约延迟15分钟"},
        MarkCase{"failed", {TLast::Failed, false, {}, Refused, 0}, true, "未更新：行情服务器拒绝连接"},
        MarkCase{"staleNeverArrived", {TLast::None, true, {}, {}, 0}, true,
                 "未更新：超过两个刷新间隔没有新价格"},
        MarkCase{"staleFetched", {TLast::Fetched, true, At, {}, 0}, true,
                 "未更新：超过两个刷新间隔没有新价格（上次更新 10:00:05）"},
        MarkCase{"staleFailed", {TLast::Failed, true, At, Refused, 0}, true,
                 "未更新：超过两个刷新间隔没有新价格（上次更新 10:00:05）；行情服务器拒绝连接"}),
    [](const testing::TestParamInfo<MarkCase> &info) { return std::string(info.param.name); });

} // namespace
