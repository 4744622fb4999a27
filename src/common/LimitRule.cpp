// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/LimitRule.h"

#include "common/NumberText.h"

#include <algorithm>
#include <iterator>

namespace {

struct TLimitRuleEntry {
    qint32 SFLX;
    const char *name; // grid column 15; the dialog's item adds "算法"
    int priceDecimals;
    bool dailyLimits;
    bool perWarrant;  // the measures per warrant, with the ratio in them
    bool hongKong;    // codes quoted on the Hong Kong market
};

constexpr TLimitRuleEntry LimitRules[] = {
    {ShanghaiRule, "上交所", 3, true, false, false},
    {ShenzhenRule, "深交所", 3, true, false, false},
    {EtfOptionRule, "ETF期权", 4, true, false, false},
    {HongKongRule, "港交所", 3, false, true, true},
};

const TLimitRuleEntry &EntryOf(qint32 SFLX) {
    const auto *found = std::find_if(std::begin(LimitRules), std::end(LimitRules),
                                     [SFLX](const TLimitRuleEntry &rule) { return rule.SFLX == SFLX; });
    return found != std::end(LimitRules) ? *found : LimitRules[ShenzhenRule];
}

} // namespace

qint32 LimitRuleOf(qint32 SFLX) { return EntryOf(SFLX).SFLX; }

bool IsOptionRule(qint32 SFLX) { return SFLX == EtfOptionRule; }

bool HasDailyLimits(qint32 SFLX) { return EntryOf(SFLX).dailyLimits; }

bool MeasuresPerWarrant(qint32 SFLX) { return EntryOf(SFLX).perWarrant; }

bool IsHongKongRule(qint32 SFLX) { return EntryOf(SFLX).hongKong; }

QString LimitRuleName(qint32 SFLX) { return QString::fromUtf8(EntryOf(SFLX).name); }

QStringList LimitRuleItems() {
    QStringList items;
    for (const TLimitRuleEntry &rule : LimitRules)
        items << QString::fromUtf8(rule.name) + QStringLiteral("算法");
    return items;
}

int PriceDecimals(qint32 SFLX) { return EntryOf(SFLX).priceDecimals; }

QString FormatRowPrice(double value, qint32 SFLX) { return FormatFixed(value, PriceDecimals(SFLX)); }
