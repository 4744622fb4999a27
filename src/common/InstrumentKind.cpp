// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/InstrumentKind.h"

#include "common/CodeForms.h"
#include "common/Gb2312Text.h"
#include "common/NumberText.h"
#include "common/QuoteSymbol.h"

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// The covered warrants' codes: 6 bytes whatever they hold, as the dialog always checked them.
bool SixBytes(const QString &code) { return Gb2312ByteLength(code) == 6; }
bool OptionCode(const QString &code) { return AllDigits(code, 8); }
bool FundCode(const QString &code) { return AllDigits(code, 6); }
bool HongKongCode(const QString &code) { return AllDigits(code, 5); }
bool HongKongUnderlying(const QString &code) { return AllDigits(code, 5) || IndexName(code); }

constexpr TCodeForm WarrantCode{SixBytes, "请正确填写权证代码..."};
constexpr TCodeForm StockCode{SixBytes, "请正确填写股票代码..."};

// A stock's or fund's prices up to 1e6, a warrant's or option's up to 1e4.
constexpr double StockCeiling = 1e6;
constexpr double WarrantCeiling = 1e4;

const std::vector<TInstrumentKind> &BuiltinKinds() {
    static const std::vector<TInstrumentKind> kinds = {
        {ShanghaiRule, "上交所", WarrantCode, StockCode, nullptr, MainlandSymbol, TMarket::ShanghaiShenzhen,
         TLimitRule::ShanghaiWarrant, 3, false, false, false, 0s, {0.001, WarrantCeiling}, {0.01, StockCeiling}},
        {ShenzhenRule, "深交所", WarrantCode, StockCode, nullptr, MainlandSymbol, TMarket::ShanghaiShenzhen,
         TLimitRule::ShenzhenWarrant, 3, false, false, false, 0s, {0.001, WarrantCeiling}, {0.01, StockCeiling}},
        {EtfOptionRule, "ETF期权", {OptionCode, "请正确填写期权代码（8位数字）..."},
         {FundCode, "请正确填写基金代码（6位数字）..."}, OptionCode, MainlandSymbol, TMarket::ShanghaiShenzhen,
         TLimitRule::EtfOption, 4, false, true, true, 0s, {0.0001, WarrantCeiling}, {0.001, StockCeiling}},
        // A Hong Kong warrant's terms may wait for the gateway's first fetch of the day of the
        // exchange's warrant list (up to a minute), then for two prices.
        {HongKongRule, "港交所", {HongKongCode, "请正确填写港交所权证代码（5位数字）..."},
         {HongKongUnderlying, "请正确填写正股代码（5位数字，或指数名称如 HSI）..."}, HongKongUnderlying,
         HongKongSymbol, TMarket::HongKong, TLimitRule::None, 3, true, false, true, 90s, {0.001, WarrantCeiling},
         {0.001, StockCeiling}},
    };
    return kinds;
}

const std::vector<TInstrumentKind> *TableInUse = nullptr; // null: the built-in one

const std::vector<TInstrumentKind> &Table() { return TableInUse ? *TableInUse : BuiltinKinds(); }

const TInstrumentKind *Find(qint32 SFLX) {
    const std::vector<TInstrumentKind> &table = Table();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [SFLX](const TInstrumentKind &kind) { return kind.SFLX == SFLX; });
    return found != table.end() ? &*found : nullptr;
}

} // namespace

std::span<const TInstrumentKind> InstrumentKinds() { return Table(); }

const TInstrumentKind &KindOf(qint32 SFLX) {
    const TInstrumentKind *kind = Find(SFLX);
    return kind ? *kind : *Find(ShenzhenRule);
}

QStringList KindItems() {
    QStringList items;
    for (const TInstrumentKind &kind : Table())
        items << QString::fromUtf8(kind.Name) + QStringLiteral("算法");
    return items;
}

const TInstrumentKind &KindOfBareCode(const QString &code) {
    const std::vector<TInstrumentKind> &table = Table();
    const auto found = std::find_if(table.begin(), table.end(), [&code](const TInstrumentKind &kind) {
        return kind.BareCode && kind.BareCode(code);
    });
    return found != table.end() ? *found : KindOf(ShenzhenRule);
}

const TInstrumentKind *KindLookedUpByCode(const QString &code) {
    const TInstrumentKind &kind = KindOfBareCode(code);
    return kind.TermsByCode && kind.Code.Accepts(code) ? &kind : nullptr;
}

QString FormatRowPrice(double value, qint32 SFLX) { return FormatFixed(value, KindOf(SFLX).PriceDecimals); }

TKindTableScope::TKindTableScope(std::vector<TInstrumentKind> rows)
    : m_rows(std::move(rows)), m_before(TableInUse) {
    TableInUse = &m_rows;
}

TKindTableScope::~TKindTableScope() { TableInUse = m_before; }
