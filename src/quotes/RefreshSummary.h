// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How a quote refresh ended.
enum class TRefreshOutcome { Completed, Stopped, SaveFailed, WriteFailed };

// What a refresh did, for its summary line.
struct TRefreshCounts {
    int Requests = 0; // sent
    int Failures = 0;
    QString FirstFailedSymbol;
    QString FirstFailureReason;
    int Applied = 0;  // warrants whose prices were applied
    int Warrants = 0; // in the list when it began
};

// The status bar's line after a refresh, naming the quote server: "实盘数据已更新：…",
// "实盘数据部分更新：…", "实盘数据未更新：…" when it completed; "实盘数据获取已停止：…" when stopped;
// "实盘数据获取中止：价格未能保存到 <ListFile>：…" when the list file could not be read to save, and
// "实盘数据获取中止（<AbortReason>）：…" when it could not be written. An early end adds
// "；未更新的价格保持原值" when a price was kept.
QString RefreshSummaryText(TRefreshOutcome Outcome, const TRefreshCounts &Counts, const QString &QuoteServer,
                           const QString &ListFile, const QString &AbortReason);
