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
        {.SFLX = ShanghaiRule,
         .Name = "上交所",
         .Code = WarrantCode,
         .Underlying = StockCode,
         .BareCode = nullptr,
         .Symbol = MainlandSymbol,
         .Market = TMarket::ShanghaiShenzhen,
         .Limits = TLimitRule::ShanghaiWarrant,
         .PriceDecimals = 3,
         .PerWarrant = false,
         .LimitBases = false,
         .TermsByCode = false,
         .TermsTimeout = 0s,
         .Prices = {0.001, WarrantCeiling},
         .UnderlyingPrices = {0.01, StockCeiling},
         .DefaultUnit = {.Shares = 1}},
        {.SFLX = ShenzhenRule,
         .Name = "深交所",
         .Code = WarrantCode,
         .Underlying = StockCode,
         .BareCode = nullptr,
         .Symbol = MainlandSymbol,
         .Market = TMarket::ShanghaiShenzhen,
         .Limits = TLimitRule::ShenzhenWarrant,
         .PriceDecimals = 3,
         .PerWarrant = false,
         .LimitBases = false,
         .TermsByCode = false,
         .TermsTimeout = 0s,
         .Prices = {0.001, WarrantCeiling},
         .UnderlyingPrices = {0.01, StockCeiling},
         .DefaultUnit = {.Shares = 1}},
        {.SFLX = EtfOptionRule,
         .Name = "ETF期权",
         .Code = {OptionCode, "请正确填写期权代码（8位数字）..."},
         .Underlying = {FundCode, "请正确填写基金代码（6位数字）..."},
         .BareCode = OptionCode,
         .Symbol = MainlandSymbol,
         .Market = TMarket::ShanghaiShenzhen,
         .Limits = TLimitRule::EtfOption,
         .PriceDecimals = 4,
         .PerWarrant = false,
         .LimitBases = true,
         .TermsByCode = true,
         .TermsTimeout = 0s,
         .Prices = {0.0001, WarrantCeiling},
         .UnderlyingPrices = {0.001, StockCeiling},
         .OnOptionBoard = true,
         .DefaultUnit = {.Shares = 10000, .NoneWhenAdjusted = true}},
        // A Hong Kong warrant's terms may wait for the gateway's first fetch of the day of the
        // exchange's warrant list (up to a minute), then for two prices.
        {.SFLX = HongKongRule,
         .Name = "港交所",
         .Code = {HongKongCode, "请正确填写港交所权证代码（5位数字）..."},
         .Underlying = {HongKongUnderlying, "请正确填写正股代码（5位数字，或指数名称如 HSI）..."},
         .BareCode = HongKongUnderlying,
         .Symbol = HongKongSymbol,
         .Market = TMarket::HongKong,
         .Limits = TLimitRule::None,
         .PriceDecimals = 3,
         .PerWarrant = true,
         .LimitBases = false,
         .TermsByCode = true,
         .TermsTimeout = 90s,
         .Prices = {0.001, WarrantCeiling},
         .UnderlyingPrices = {0.001, StockCeiling},
         .DefaultUnit = {.Shares = 1}},
        // Looked up as the Hong Kong warrants are (their codes share one range); the gateway's
        // answer says which of the exchange's two lists holds the code.
        {.SFLX = HongKongCbbcRule,
         .Name = "牛熊证",
         .Code = {HongKongCode, "请正确填写港交所牛熊证代码（5位数字）..."},
         .Underlying = {HongKongUnderlying, "请正确填写正股代码（5位数字，或指数名称如 HSI）..."},
         .BareCode = nullptr,
         .Symbol = HongKongSymbol,
         .Market = TMarket::HongKong,
         .Limits = TLimitRule::None,
         .PriceDecimals = 3,
         .PerWarrant = true,
         .LimitBases = false,
         .TermsByCode = true,
         .TermsTimeout = 90s,
         .Prices = {0.001, WarrantCeiling},
         .UnderlyingPrices = {0.001, StockCeiling},
         .Item = "港交所牛熊证算法",
         .ModelRefusal = "牛熊证不按期权模型估值",
         .CallLevel = true,
         .DefaultUnit = {.Shares = 1}},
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
        items << (kind.Item ? QString::fromUtf8(kind.Item) : QString::fromUtf8(kind.Name) + QStringLiteral("算法"));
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

const TInstrumentKind *KindWithCallLevel() {
    const std::vector<TInstrumentKind> &table = Table();
    const auto found =
        std::find_if(table.begin(), table.end(), [](const TInstrumentKind &kind) { return kind.CallLevel; });
    return found != table.end() ? &*found : nullptr;
}

std::optional<qint64> RowContractUnit(const TStockInfo &stock) {
    if (stock.HYDW) // a unit of 0 or less, typed into the file by hand, is no unit
        return *stock.HYDW > 0 ? stock.HYDW : std::nullopt;
    const TContractUnit &unit = KindOf(stock.SFLX).DefaultUnit;
    const QString name = stock.QZName.trimmed();
    if (unit.NoneWhenAdjusted && (name.endsWith(u'A') || name.endsWith(u'B')))
        return std::nullopt;
    return unit.Shares;
}

QString FormatRowPrice(double value, qint32 SFLX) { return FormatFixed(value, KindOf(SFLX).PriceDecimals); }

TKindTableScope::TKindTableScope(std::vector<TInstrumentKind> rows)
    : m_rows(std::move(rows)), m_before(TableInUse) {
    TableInUse = &m_rows;
}

TKindTableScope::~TKindTableScope() { TableInUse = m_before; }
