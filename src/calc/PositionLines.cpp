// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/PositionLines.h"

#include "calc/CallLevel.h"
#include "common/InstrumentKind.h"
#include "common/NumberText.h"

#include <algorithm>

namespace {

constexpr auto Missing = "—";

using TColumn = TPositionColumn;

struct TLineBuilder {
    TPositionLine Line;
    TLineBuilder() {
        Line.Cells = QStringList(PositionColumnCount, QString());
        Line.Signs = QList<int>(PositionColumnCount, 0);
    }
    void Set(TColumn column, const QString &text) { Line.Cells[int(column)] = text; }
    // A gain or loss: signed text and the cell's sign.
    void SetSigned(TColumn column, const std::optional<double> &value, bool partial, bool percent = false) {
        if (!value) {
            Set(column, QString::fromUtf8(Missing));
            return;
        }
        QString text = percent ? FormatPercent(*value) : FormatFixed(*value, 2);
        // As shown: a value that rounds to zero is neither.
        const bool nonZero = std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
        const int sign = text.startsWith(u'-') ? -1 : nonZero ? 1 : 0;
        if (sign > 0)
            text.prepend(u'+');
        Set(column, partial ? text + u'*' : text);
        Line.Signs[int(column)] = sign;
    }
    void SetNumber(TColumn column, const std::optional<double> &value, int decimals, bool partial = false) {
        if (!value) {
            Set(column, QString::fromUtf8(Missing));
            return;
        }
        const QString text = FormatFixed(*value, decimals);
        Set(column, partial ? text + u'*' : text);
    }
};

void SetSums(TLineBuilder &builder, const TPositionSum &sum, bool modelOn, bool perUnderlying) {
    builder.SetNumber(TColumn::MarketValue, sum.MarketValue.Value, 2, sum.MarketValue.Partial);
    builder.SetSigned(TColumn::Profit, sum.Profit.Value, sum.Profit.Partial);
    builder.SetSigned(TColumn::ProfitPercent, sum.ProfitPercent, sum.Profit.Partial, true);
    builder.SetSigned(TColumn::DayProfit, sum.DayProfit.Value, sum.DayProfit.Partial);
    if (modelOn) {
        if (perUnderlying) {
            builder.SetNumber(TColumn::DeltaShares, sum.DeltaShares.Value, 0, sum.DeltaShares.Partial);
            builder.SetNumber(TColumn::Gamma, sum.Gamma.Value, 0, sum.Gamma.Partial);
        }
        builder.SetNumber(TColumn::DeltaPerPercent, sum.DeltaPerPercent.Value, 2, sum.DeltaPerPercent.Partial);
        builder.SetNumber(TColumn::Vega, sum.Vega.Value, 2, sum.Vega.Partial);
        builder.SetNumber(TColumn::Theta, sum.Theta.Value, 2, sum.Theta.Partial);
    }
    if (sum.Margin.Value || sum.Margin.Partial)
        builder.SetNumber(TColumn::Margin, sum.Margin.Value, 2, sum.Margin.Partial);
}

TPositionLine PositionLine(const TPosition &position, bool modelOn) {
    TLineBuilder builder;
    builder.Line.Record = position.Record;
    builder.Line.Called = position.CallLevel.Called;
    builder.Line.Underlying = position.UnderlyingCode;
    builder.Set(TColumn::Code, position.Code);
    builder.Set(TColumn::Name, position.Name);
    builder.Set(TColumn::Quantity, QString::number(position.Quantity));
    builder.Set(TColumn::Cost, position.Cost > 0 ? FormatRowPrice(position.Cost, position.SFLX)
                                                 : QString::fromUtf8(Missing));
    builder.Set(TColumn::Price, FormatRowPrice(position.Price, position.SFLX));
    builder.SetNumber(TColumn::MarketValue, position.MarketValue, 2);
    builder.SetSigned(TColumn::Profit, position.Profit, false);
    builder.SetSigned(TColumn::ProfitPercent, position.ProfitPercent, false, true);
    builder.SetSigned(TColumn::DayProfit, position.DayProfit, false);
    if (modelOn) {
        builder.SetNumber(TColumn::DeltaShares, position.DeltaShares, 0);
        builder.SetNumber(TColumn::DeltaPerPercent, position.DeltaPerPercent, 2);
        builder.SetNumber(TColumn::Gamma, position.Gamma, 0);
        builder.SetNumber(TColumn::Vega, position.Vega, 2);
        builder.SetNumber(TColumn::Theta, position.Theta, 2);
    }
    if (position.MarginDue)
        builder.SetNumber(TColumn::Margin, position.Margin, 2);
    builder.Set(TColumn::Note, PositionNote(position));
    return builder.Line;
}

} // namespace

QStringList PositionHeader() {
    return {QStringLiteral("代码"),         QStringLiteral("名称"),        QStringLiteral("数量"),
            QStringLiteral("成本价"),       QStringLiteral("最新价"),      QStringLiteral("市值"),
            QStringLiteral("浮动盈亏"),     QStringLiteral("盈亏比例"),    QStringLiteral("当日盈亏"),
            QStringLiteral("Delta(股)"),    QStringLiteral("Delta(元/1%)"), QStringLiteral("Gamma(股/1%)"),
            QStringLiteral("Vega(元/点)"),  QStringLiteral("Theta(元/日)"), QStringLiteral("保证金"),
            QStringLiteral("备注")};
}

QString PositionNote(const TPosition &position) {
    if (position.Expired) {
        const QString price = FormatRowPrice(position.Expired->Underlying, position.SFLX);
        if (position.Expired->FiveCloseAverage)
            return QStringLiteral("已到期：行权价值按到期前五日收盘均价 %1").arg(price);
        return position.Expired->AtExerciseClose
                   ? QStringLiteral("已到期：行权价值按行权日收盘价 %1").arg(price)
                   : QStringLiteral("已到期：行权价值按最新价 %1（无行权日收盘价）").arg(price);
    }
    if (!position.Unit)
        return QStringLiteral("须填写合约单位");
    if (position.CallLevel.Called)
        return position.CallLevel.Residual == TResidualValue::NotYetFixed
                   ? CalledText() + QStringLiteral("：剩余价值待发行人厘定")
                   : CalledText() + QStringLiteral("：N类无剩余价值");
    return CallLevelToolTip(position.CallLevel);
}

QList<TPositionLine> PositionLines(const TPositionTable &table, bool modelOn) {
    QList<TPositionLine> lines;
    // The positions come grouped in the subtotals' order.
    auto position = table.Positions.begin();
    for (const TPositionSum &sum : table.Subtotals) {
        for (; position != table.Positions.end() && position->UnderlyingCode == sum.UnderlyingCode; ++position)
            lines << PositionLine(*position, modelOn);
        TLineBuilder builder;
        builder.Line.Kind = TPositionLine::TKind::Subtotal;
        builder.Line.Underlying = sum.UnderlyingCode;
        builder.Set(TColumn::Code, QStringLiteral("小计"));
        builder.Set(TColumn::Name, QStringLiteral("%1 %2").arg(sum.UnderlyingCode, sum.UnderlyingName).trimmed());
        SetSums(builder, sum, modelOn, true);
        lines << builder.Line;
    }
    TLineBuilder total;
    total.Line.Kind = TPositionLine::TKind::Total;
    total.Set(TColumn::Code, QStringLiteral("合计"));
    SetSums(total, table.Total, modelOn, false);
    lines << total.Line;
    return lines;
}
