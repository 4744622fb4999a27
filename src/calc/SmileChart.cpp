// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/SmileChart.h"

#include "common/InstrumentKind.h"
#include "calc/OptionModel.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

bool SameExpiry(const TStockInfo &a, const TStockInfo &b) {
    return a.GPCode.trimmed() == b.GPCode.trimmed() && std::trunc(a.XQRQ) == std::trunc(b.XQRQ);
}

void SortByStrike(QList<QPointF> &points) {
    std::sort(points.begin(), points.end(),
              [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
}

} // namespace

TSmileChart SmileChart(const TStockTable &stocks, int count, int selected,
                       const std::optional<TValuationInputs> &model,
                       const std::optional<double> &historical) {
    TSmileChart chart;
    if (!model) {
        chart.Reason = QStringLiteral("期权模型未开启：隐含波动率是期权模型的结果。在表格上单击右键，"
                                      "勾选“期权模型估值（Black-Scholes）”后再打开。");
        return chart;
    }
    if (const QString error = OptionModelError(); !error.isEmpty()) {
        chart.Reason = QStringLiteral("期权模型不可用：%1").arg(error);
        return chart;
    }
    const TStockInfo &own = stocks[selected];
    const QDate exercise = QDate(1899, 12, 30).addDays(qint64(std::trunc(own.XQRQ)));
    chart.Title = QStringLiteral("%1 %2  行权日 %3  估值日期 %4")
                      .arg(own.GPCode.trimmed(), own.GPName.trimmed(),
                           exercise.toString(Qt::ISODate), model->ValuationDate.toString(Qt::ISODate));
    chart.PriceDecimals = KindOf(own.SFLX).PriceDecimals;
    chart.Historical = historical;

    for (int i = 0; i < count; ++i) {
        const TStockInfo &stock = stocks[i];
        if (!SameExpiry(stock, own))
            continue;
        const TWarrantValuation valuation = ValueWarrant(stock, *model);
        if (valuation.NoSolution)
            ++chart.NoSolution;
        else if (std::holds_alternative<double>(valuation.ImpliedVolatilityFigure))
            (stock.QZLX == 0 ? chart.Calls : chart.Puts).append({stock.XQJG, valuation.Implied});
        else
            ++chart.NoFigure;
    }
    SortByStrike(chart.Calls);
    SortByStrike(chart.Puts);

    QStringList left;
    if (chart.NoSolution > 0)
        left << QStringLiteral("%1 个合约的隐含波动率无解（价格不在无套利区间内）").arg(chart.NoSolution);
    if (chart.NoFigure > 0)
        left << QStringLiteral("%1 个合约无法计算（价格有误或已到期）").arg(chart.NoFigure);
    if (!left.isEmpty())
        chart.Note = QStringLiteral("未画出：") + left.join(QStringLiteral("；"));
    if (chart.Calls.isEmpty() && chart.Puts.isEmpty())
        chart.Reason = QStringLiteral("同一正股和行权日的合约都没有隐含波动率。") + chart.Note;
    return chart;
}
