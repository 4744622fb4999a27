// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to ReadQuoteAnswer as a stored quote answer, checking its contract: it
// never throws, and any first line that is not a number gives the price 0 with a short detail;
// RefuseImplausiblePrice then leaves only a plausible price.

#include "FuzzCheck.h"
#include "quotes/QuoteAnswer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const TQuoteResult result =
        ReadQuoteAnswer(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    FuzzCheck(result.HasAnswer, "a read answer is marked as stored");
    if (result.Failure == TQuoteFailure::None) {
        FuzzCheck(std::isfinite(result.Price), "a price read is finite");
        FuzzCheck(result.Detail.isEmpty(), "a price read has no failure detail");
    } else {
        FuzzCheck(result.Failure == TQuoteFailure::NotANumber, "an answer fails only as no number");
        FuzzCheck(result.Price == 0, "an answer that is no number gives the price 0");
        FuzzCheck(result.Detail.size() <= 60, "the failure detail is cut short");
    }
    TQuoteResult checked = result;
    RefuseImplausiblePrice(checked, KindOf(ShanghaiRule).Prices);
    if (checked.Failure == TQuoteFailure::None)
        FuzzCheck(KindOf(ShanghaiRule).Prices.Holds(checked.Price), "a price checked is plausible");
    else
        FuzzCheck(checked.Price == 0 && checked.Detail.size() <= 60, "a refused price gives 0 and a short detail");
    return 0;
}
