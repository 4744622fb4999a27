// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/RefreshSummary.h"

namespace {

// The counts of an early end.
QString CountsText(const TRefreshCounts &counts, const QString &server) {
    if (counts.Requests == 0)
        return QStringLiteral("没有发送请求（行情服务器 %1）").arg(server);
    if (counts.Failures == 0)
        return QStringLiteral("%1 次请求全部成功（行情服务器 %2）").arg(counts.Requests).arg(server);
    return QStringLiteral("%1 次请求中 %2 次失败，第一次失败的是 %3：%4")
        .arg(counts.Requests)
        .arg(counts.Failures)
        .arg(counts.FirstFailedSymbol, counts.FirstFailureReason);
}

QString CompletedText(const TRefreshCounts &counts, const QString &server) {
    const QString firstFailure =
        QStringLiteral("第一次失败的是 %1：%2").arg(counts.FirstFailedSymbol, counts.FirstFailureReason);
    if (counts.Requests == 0)
        return QStringLiteral("实盘数据已更新：没有发送请求（行情服务器 %1）").arg(server);
    if (counts.Failures == 0)
        return QStringLiteral("实盘数据已更新：%1 次请求全部成功（行情服务器 %2）").arg(counts.Requests).arg(server);
    if (counts.Failures == counts.Requests)
        return QStringLiteral("实盘数据未更新：%1 次请求全部失败，价格保持原值；%2").arg(counts.Requests).arg(firstFailure);
    return QStringLiteral("实盘数据部分更新：%1 次请求中 %2 次失败，未更新的价格保持原值；%3")
        .arg(counts.Requests)
        .arg(counts.Failures)
        .arg(firstFailure);
}

} // namespace

QString RefreshSummaryText(TRefreshOutcome Outcome, const TRefreshCounts &Counts, const QString &QuoteServer,
                           const QString &ListFile, const QString &AbortReason) {
    QString prefix;
    switch (Outcome) {
    case TRefreshOutcome::Completed: return CompletedText(Counts, QuoteServer);
    case TRefreshOutcome::Stopped: prefix = QStringLiteral("实盘数据获取已停止："); break;
    case TRefreshOutcome::SaveFailed:
        prefix = QStringLiteral("实盘数据获取中止：价格未能保存到 %1：").arg(ListFile);
        break;
    case TRefreshOutcome::WriteFailed:
        prefix = AbortReason.isEmpty() ? QStringLiteral("实盘数据获取中止：")
                                       : QStringLiteral("实盘数据获取中止（%1）：").arg(AbortReason);
        break;
    }
    // An early end keeps every price of the warrants not applied.
    const bool priceKept = Counts.Failures > 0 || Counts.Applied < Counts.Warrants;
    return prefix + CountsText(Counts, QuoteServer) + (priceKept ? QStringLiteral("；未更新的价格保持原值") : QString());
}
