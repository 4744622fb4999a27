// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CodeForms.h"

#include <algorithm>

namespace {

constexpr qsizetype MaxIndexNameLength = 12;

bool Digit(QChar c) { return c >= u'0' && c <= u'9'; }

bool Letter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

} // namespace

bool AllDigits(const QString &code, qsizetype length) { return code.size() == length && OnlyDigits(code); }

bool OnlyDigits(const QString &code) { return std::all_of(code.begin(), code.end(), Digit); }

bool IndexName(const QString &code) {
    return !code.isEmpty() && code.size() <= MaxIndexNameLength && std::all_of(code.begin(), code.end(), Letter);
}
