// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to one service's daily-history reader (HISTORY_SOURCE: eastmoney or
// tencent) as its answer for one symbol, checking its contract: it never throws, a history holds
// positive finite closes on strictly rising dates, and an answer without one says why.

#include "FuzzCheck.h"
#include "quoted/history/HistorySource.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::unique_ptr<THistorySource> source =
        MakeHistorySource(QStringLiteral(HISTORY_SOURCE), QStringLiteral("http://127.0.0.1:1"));
    static const TGatewaySymbol symbol = *ParseGatewaySymbol(QStringLiteral("600019.ss"));
    const THistoryAnswer answer =
        source->Read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), symbol);
    if (answer.Kind != THistoryAnswer::TKind::Closes) {
        FuzzCheck(!answer.Reason.isEmpty(), "an answer without closes says why");
        FuzzCheck(answer.Closes.empty(), "an answer without closes holds none");
        return 0;
    }
    FuzzCheck(!answer.Closes.empty(), "a history holds closes");
    for (size_t i = 0; i < answer.Closes.size(); ++i) {
        FuzzCheck(std::isfinite(answer.Closes[i].Close) && answer.Closes[i].Close > 0,
                  "a close is positive and finite");
        if (i > 0)
            FuzzCheck(answer.Closes[i - 1].Date < answer.Closes[i].Date, "dates rise strictly");
    }
    return 0;
}
