// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridFormat.h"

#include "common/InstrumentKind.h"
#include "common/TradingSessions.h"

namespace {

// At in Beijing time as the status bar tells it: with the date ("12-31 15:00:03") when it is not
// of now's Beijing day, marked "（北京时间）" when the machine's zone shows another time.
QString TimeText(const QDateTime &at, const QDateTime &now, const QString &timeFormat) {
    const QDateTime beijing = BeijingTime(at);
    const bool today = now.isValid() && beijing.date() == BeijingTime(now).date();
    QString text = beijing.toString(today ? timeFormat : QStringLiteral("MM-dd ") + timeFormat);
    if (!LocalZoneIsBeijing(now.isValid() ? now : at))
        text += QStringLiteral("（北京时间）");
    return text;
}

QString SecondsText(const QDateTime &at, const QDateTime &now) {
    return TimeText(at, now, QStringLiteral("HH:mm:ss"));
}

// What the last requests for the price say of it: arrived, kept, stale.
QString RequestsText(const TPriceMarkState &mark) {
    using TLast = TPriceMarkState::TLastRequest;
    if (mark.Stale) {
        QString tip = QStringLiteral("未更新：超过两个刷新间隔没有新价格");
        if (mark.At.isValid())
            tip += QStringLiteral("（上次更新 %1）").arg(SecondsText(mark.At, mark.Now));
        if (mark.Last == TLast::Failed)
            tip += QStringLiteral("；") + mark.Reason;
        return tip;
    }
    if (mark.Last == TLast::Fetched) {
        QString tip = QStringLiteral("更新于 %1").arg(SecondsText(mark.At, mark.Now));
        if (mark.DelayMinutes > 0)
            tip += QStringLiteral("；行情约延迟%1分钟").arg(mark.DelayMinutes);
        return tip;
    }
    if (mark.Last == TLast::Failed) {
        QString tip = QStringLiteral("未更新：%1").arg(mark.Reason);
        if (mark.At.isValid()) // since when the grey price is kept
            tip += QStringLiteral("；上次更新 %1").arg(TimeText(mark.At, mark.Now, QStringLiteral("HH:mm")));
        return tip;
    }
    return {};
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
    QString tip = RequestsText(mark);
    // Always with its date, so that a close kept over a holiday is never read as today's price.
    if (!tip.isEmpty() && mark.QuoteTime && mark.QuoteTime->isValid()) {
        QString quoteTime = BeijingTime(*mark.QuoteTime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!LocalZoneIsBeijing(mark.Now.isValid() ? mark.Now : *mark.QuoteTime))
            quoteTime += QStringLiteral("（北京时间）");
        tip += QStringLiteral("；行情时间 ") + quoteTime;
    }
    return tip;
}

bool PriceMarkMutes(const TPriceMarkState &mark) {
    return mark.Stale || mark.Last == TPriceMarkState::TLastRequest::Failed;
}
