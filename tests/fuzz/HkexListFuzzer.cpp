// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader of the exchange's full derivative-warrant list, checking
// its contract: it never throws, a failure says why and holds no warrant, and every warrant read
// has a 5-digit code of its own, an underlying, a positive finite strike and ratio and a date.

#include "FuzzCheck.h"
#include "quoted/hongkong/HkexWarrantFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const THkexWarrantFile list = ReadHkexWarrantFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (list.Failure) {
        FuzzCheck(!list.Failure->isEmpty(), "a failure says why");
        FuzzCheck(list.Warrants.isEmpty(), "a failure holds no warrant");
        return 0;
    }
    FuzzCheck(!list.Warrants.isEmpty(), "a list holds warrants");
    for (auto it = list.Warrants.cbegin(); it != list.Warrants.cend(); ++it) {
        FuzzCheck(it.key() == it->Code && it->Code.size() == 5, "a warrant is kept by its 5-digit code");
        FuzzCheck(!it->Underlying.isEmpty(), "a warrant has its underlying");
        FuzzCheck(std::isfinite(it->Strike) && it->Strike > 0, "a strike is positive and finite");
        FuzzCheck(std::isfinite(it->EntitlementRatio) && it->EntitlementRatio > 0, "a ratio is positive and finite");
        FuzzCheck(it->Maturity.isValid(), "a maturity is a date");
    }
    return 0;
}
