// SPDX-License-Identifier: GPL-3.0-or-later
// Many rows' volatility from their underlyings' histories: each underlying fetched once, each row
// given its own underlying's figure, each row left with the reason.

#include "calc/HistoricalVolatilityFill.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

TStockInfo Row(const char *code, const char *underlying, qint32 rule) {
    TStockInfo stock;
    stock.QZCode = QString::fromLatin1(code);
    stock.GPCode = QString::fromLatin1(underlying);
    stock.SFLX = rule;
    return stock;
}

THistoricalVolatility Figures(std::optional<double> sixtyDays) {
    THistoricalVolatility figures;
    figures.Figures = {0.3, sixtyDays, std::nullopt};
    figures.LastClose = QDate(2026, 12, 31);
    return figures;
}

TEST(HistoricalVolatilityFillTest, fetchesEachUnderlyingOnceAndGivesEveryRowItsOwnFigure) {
    // The histories the fake look-up knows, by code; a code it does not know fails.
    const QMap<QString, THistoricalVolatility> histories{{QStringLiteral("510050"), Figures(0.234567)},
                                                         {QStringLiteral("00700"), Figures(0.3)},
                                                         {QStringLiteral("600000"), Figures(std::nullopt)}};
    QStringList asked;
    const TUnderlyingLookUp lookUp = [&](const QString &code, const TInstrumentKind &kind, auto done) {
        asked << kind.Symbol(code);
        if (histories.contains(code))
            done({histories[code], {}});
        else
            done({std::nullopt, QStringLiteral("行情服务器没有 %1 的日线").arg(code)});
    };
    const QList<TStockInfo> rows{Row("10008123", "510050", EtfOptionRule), Row("10008124", " 510050 ", EtfOptionRule),
                                 Row("12345", "00700", HongKongRule),      Row("90005043", "159915", EtfOptionRule),
                                 Row("580000", "600000", ShanghaiRule),    Row("580001", "", ShanghaiRule)};
    std::optional<THistoricalVolatilityFill> found;
    FetchHistoricalVolatilities(rows, lookUp, [&](const THistoricalVolatilityFill &fill) { found = fill; });

    ASSERT_TRUE(found);
    EXPECT_EQ(asked, (QStringList{KindOf(EtfOptionRule).Symbol(QStringLiteral("510050")),
                                  KindOf(HongKongRule).Symbol(QStringLiteral("00700")),
                                  KindOf(EtfOptionRule).Symbol(QStringLiteral("159915")),
                                  KindOf(ShanghaiRule).Symbol(QStringLiteral("600000"))}));
    const QList<std::optional<double>> expected{0.2346, 0.2346, 0.3, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(found->Volatilities, expected);
    EXPECT_EQ(found->Reasons, (QStringList{QStringLiteral("580001：没有正股代码"),
                                           QStringLiteral("159915：行情服务器没有 159915 的日线"),
                                           QStringLiteral("600000：日线不足 61 个交易日")}));
}

TEST(HistoricalVolatilityFillTest, rowsWithoutUnderlyingsAskNothing) {
    int asked = 0;
    std::optional<THistoricalVolatilityFill> found;
    FetchHistoricalVolatilities({Row("580001", " ", ShanghaiRule)},
                                [&](const QString &, const TInstrumentKind &, auto) { ++asked; },
                                [&](const THistoricalVolatilityFill &fill) { found = fill; });
    ASSERT_TRUE(found);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(found->Volatilities, (QList<std::optional<double>>{std::nullopt}));
}

} // namespace
