// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/QuoteSymbol.h"

#include "common/CodeForms.h"

#include <algorithm>
#include <iterator>

namespace {

const auto Shenzhen = QStringLiteral(".sz");
const auto Shanghai = QStringLiteral(".ss");
const auto HongKong = QStringLiteral(".hk");
constexpr int HongKongCodeLength = 5;

struct TCodeRange {
    int length;          // digits of the code
    const char *prefix;  // its first digits
    bool shenzhen;
};

// The longer prefix first where two share a first digit (12 before a 1 that has no range).
constexpr TCodeRange CodeRanges[] = {
    {6, "0", true},   {6, "12", true}, {6, "15", true}, {6, "16", true},
    {6, "2", true},   {6, "3", true},  {6, "11", false}, {6, "5", false},
    {6, "6", false},  {6, "9", false}, {8, "90", true}, {8, "91", true},
    {8, "10", false},
};

} // namespace

QString MainlandSymbol(const QString &Code) {
    if (OnlyDigits(Code)) {
        const auto *range = std::find_if(std::begin(CodeRanges), std::end(CodeRanges),
                                         [&Code](const TCodeRange &r) {
                                             return Code.size() == r.length &&
                                                    Code.startsWith(QLatin1String(r.prefix));
                                         });
        if (range != std::end(CodeRanges))
            return Code + (range->shenzhen ? Shenzhen : Shanghai);
    }
    return Code + (Code.startsWith(u'0') ? Shenzhen : Shanghai);
}

QString HongKongSymbol(const QString &Code) {
    const QString code = Code.trimmed();
    if (!code.isEmpty() && code.size() < HongKongCodeLength && OnlyDigits(code))
        return code.rightJustified(HongKongCodeLength, u'0') + HongKong;
    return code + HongKong;
}
