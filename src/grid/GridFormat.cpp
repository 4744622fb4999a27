// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridFormat.h"

#include "common/InstrumentKind.h"

namespace {

QString TimeText(const QDateTime &at) {
    return at.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

int RowPriceDecimals(qint32 rule) { return KindOf(rule).PriceDecimals; }

QString RowFigureText(const TFigure &figure, TFigureKind kind, qint32 rule) {
    return FigureText(figure, kind, RowPriceDecimals(rule));
}

QString PriceText(double price, qint32 rule) { return RowFigureText(price, TFigureKind::Price, rule); }

QString IndexText(int row) { return QString::number(row); }

QString WarrantNameText(const TStockGridRecord &record) {
    return record.WarrantCode + u'-' + record.WarrantName;
}

QString StockInfoText(const TStockGridRecord &record) {
    return record.StockCode + QStringLiteral("---") + record.StockName;
}

QString MethodText(qint32 rule) { return QString::fromUtf8(KindOf(rule).Name); }

QString PriceMarkToolTip(const TPriceMarkState &mark) {
    using TLast = TPriceMarkState::TLastRequest;
    if (mark.Stale) {
        QString tip = QStringLiteral("未更新：超过两个刷新间隔没有新价格");
        if (mark.At.isValid())
            tip += QStringLiteral("（上次更新 %1）").arg(TimeText(mark.At));
        if (mark.Last == TLast::Failed)
            tip += QStringLiteral("；") + mark.Reason;
        return tip;
    }
    if (mark.Last == TLast::Fetched) {
        QString tip = QStringLiteral("更新于 %1").arg(TimeText(mark.At));
        if (mark.DelayMinutes > 0)
            tip += QStringLiteral("；行情约延迟%1分钟").arg(mark.DelayMinutes);
        return tip;
    }
    if (mark.Last == TLast::Failed)
        return QStringLiteral("未更新：%1").arg(mark.Reason);
    return {};
}

bool PriceMarkMutes(const TPriceMarkState &mark) {
    return mark.Stale || mark.Last == TPriceMarkState::TLastRequest::Failed;
}
