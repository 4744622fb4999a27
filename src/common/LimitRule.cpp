// SPDX-License-Identifier: GPL-3.0-or-later
#include "LimitRule.h"

#include "NumberText.h"

#include <algorithm>
#include <iterator>

namespace {

struct TLimitRuleEntry {
    qint32 SFLX;
    const char *name; // grid column 15; the dialog's item adds "算法"
    int priceDecimals;
};

constexpr TLimitRuleEntry LimitRules[] = {
    {ShanghaiRule, "上交所", 3},
    {ShenzhenRule, "深交所", 3},
    {EtfOptionRule, "ETF期权", 4},
};

const TLimitRuleEntry &EntryOf(qint32 SFLX) {
    const auto *found = std::find_if(std::begin(LimitRules), std::end(LimitRules),
                                     [SFLX](const TLimitRuleEntry &rule) { return rule.SFLX == SFLX; });
    return found != std::end(LimitRules) ? *found : LimitRules[ShenzhenRule];
}

} // namespace

qint32 LimitRuleOf(qint32 SFLX) { return EntryOf(SFLX).SFLX; }

bool IsOptionRule(qint32 SFLX) { return SFLX == EtfOptionRule; }

QString LimitRuleName(qint32 SFLX) { return QString::fromUtf8(EntryOf(SFLX).name); }

QStringList LimitRuleItems() {
    QStringList items;
    for (const TLimitRuleEntry &rule : LimitRules)
        items << QString::fromUtf8(rule.name) + QStringLiteral("算法");
    return items;
}

int PriceDecimals(qint32 SFLX) { return EntryOf(SFLX).priceDecimals; }

QString FormatRowPrice(double value, qint32 SFLX) { return FormatFixed(value, PriceDecimals(SFLX)); }
