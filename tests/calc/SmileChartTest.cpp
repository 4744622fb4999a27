// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/SmileChart.h"

#include "common/DateText.h"

#include <gtest/gtest.h>

namespace {

const QDate ValuationDay(2026, 12, 1);
const QDate Expiry(2026, 12, 23);
const TValuationInputs Model{ValuationDay, 0.018};

TStockInfo Option(const char *fund, bool call, double K, double W, const QDate &expiry = Expiry) {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("10008123");
    stock.GPCode = QString::fromLatin1(fund);
    stock.GPName = QStringLiteral("50ETF");
    stock.QZLX = call ? 0 : 1;
    stock.XQJG = K;
    stock.XQBL = 1;
    stock.ZXGPJG = 2.655;
    stock.ZXQZJG = W;
    stock.JGBDL = 0.2;
    stock.SFLX = 2;
    stock.XQRQ = ToDateTime(QDateTime(expiry, QTime(0, 0)));
    return stock;
}

// 50ETF's December contracts, out of strike order, among rows of another fund and month.
TStockTable Chain() {
    TStockTable stocks;
    const TStockInfo rows[] = {
        Option("510050", true, 2.7, 0.0301),
        Option("510050", true, 2.6, 0.0822),
        Option("510300", true, 2.6, 0.0822),           // another fund
        Option("510050", false, 2.6, 0.0198),
        Option("510050", true, 2.5, 0.1),              // below S - K e^(-rT): 无解
        Option("510050", false, 2.7, 0.0710),
        Option("510050", true, 2.8, 0.0102, {2027, 1, 27}), // another month
        Option("510050", false, 2.5, 0),               // no price: ***
    };
    std::copy(std::begin(rows), std::end(rows), stocks.begin());
    return stocks;
}

double Implied(const TStockInfo &stock) {
    const TWarrantValuation valuation = ValueWarrant(stock, Model);
    EXPECT_TRUE(valuation.ImpliedVolatility().endsWith(u'%')) << valuation.ImpliedVolatility().toStdString();
    return valuation.Implied;
}

TEST(SmileChartTest, drawsTheRowsOfOneFundAndExpiryByStrikeAndCountsThoseLeftOut) {
    const TStockTable stocks = Chain();

    const TSmileChart chart = SmileChart(stocks, 8, 1, Model, 0.2107);

    ASSERT_EQ(chart.Reason, "");
    EXPECT_EQ(chart.Title, "510050 50ETF  行权日 2026-12-23  估值日期 2026-12-01");
    EXPECT_EQ(chart.PriceDecimals, 4);
    EXPECT_EQ(chart.Calls, QList<QPointF>({{2.6, Implied(stocks[1])}, {2.7, Implied(stocks[0])}}));
    EXPECT_EQ(chart.Puts, QList<QPointF>({{2.6, Implied(stocks[3])}, {2.7, Implied(stocks[5])}}));
    EXPECT_EQ(chart.Historical, 0.2107);
    EXPECT_EQ(chart.NoSolution, 1);
    EXPECT_EQ(chart.NoFigure, 1);
    EXPECT_EQ(chart.Note, "未画出：1 个合约的隐含波动率无解（价格不在无套利区间内）；"
                          "1 个合约无法计算（价格有误或已到期）");
}

TEST(SmileChartTest, saysWhyWhenThereIsNothingToDraw) {
    const TStockTable stocks = Chain();

    EXPECT_TRUE(SmileChart(stocks, 8, 0, std::nullopt, std::nullopt).Reason.startsWith("期权模型未开启"));
    // The other fund's only row, its price gone.
    TStockTable lonely = stocks;
    lonely[2].ZXQZJG = 0;
    const TSmileChart chart = SmileChart(lonely, 8, 2, Model, std::nullopt);
    EXPECT_EQ(chart.Reason, "同一正股和行权日的合约都没有隐含波动率。未画出：1 个合约无法计算（价格有误或已到期）");
    EXPECT_FALSE(chart.Historical);
}

} // namespace
