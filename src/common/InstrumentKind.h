// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"
#include "common/TradingSessions.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <optional>
#include <span>
#include <vector>

// The kinds of instrument a row of the list can be: one row each in one table
// (InstrumentKind.cpp), chosen by the record's SFLX field (the "价格算法依据" of the dialog):
//
//  SFLX 0  "上交所"   Shanghai's covered warrants (the stock's limits rounded to 0.01)
//  SFLX 1  "深交所"   Shenzhen's covered warrants (the stock's limits rounded to 0.001)
//  SFLX 2  "ETF期权"  the exchanges' ETF options (tick 0.0001, limit bases of their own)
//  SFLX 3  "港交所"   Hong Kong's derivative warrants (no daily limit, measures per warrant,
//                    both codes quoted on the Hong Kong market)
//  SFLX 4  "牛熊证"   Hong Kong's callable bull/bear contracts: as its warrants, with a call level
//                    (SHJ) and a category (NRLB), and no option model
// Any other value reads as the Shenzhen rule's row, as it always did.
//
// Every layer reads the row instead of testing SFLX or a code's length; a new kind is one row
// (and, when it needs them, its code forms and symbol here, its limit rule in calc).
//
// The row holds data and pointers to functions of this layer (code forms, quote symbol). Its
// price limits are computed in calc, which common must not know: the row names its limit rule
// (TLimitRule) and calc's RowLimits maps the name to the function. The built-in table is
// constant; the only state that can change is which table is in use, which nothing but a test
// changes (TKindTableScope), to try a made-up kind.

// The daily price-limit rule of a kind, computed by calc/RowLimits.
enum class TLimitRule {
    None,            // no daily limit: grid columns 4, 5 and 6 show NoLimitText
    ShanghaiWarrant, // CalcLimitsShanghai
    ShenzhenWarrant, // CalcLimitsShenzhen
    EtfOption,       // CalcOptionLimits on the row's bases
};
inline constexpr auto NoLimitText = "—";

// One of a kind's codes as the editing dialog checks it.
struct TCodeForm {
    bool (*Accepts)(const QString &code); // the code trimmed of blanks and control characters
    const char *Message;                  // the dialog's message when it does not
};

// A price range that is plausible for a kind's prices: its tick up to a ceiling.
struct TPriceRange {
    double Floor;
    double Ceiling;
    bool Holds(double Price) const { return Price >= Floor && Price < Ceiling; } // never NaN or infinite
};

// The shares one contract (or warrant) of a kind holds when its row gives no unit (HYDW), and
// whether an adjusted contract of the kind (a name ending in "A" or "B", after a distribution or a
// split) has none: its unit was recomputed by the exchange and must be typed.
struct TContractUnit {
    qint64 Shares = 1;
    bool NoneWhenAdjusted = false;
};

struct TInstrumentKind {
    qint32 SFLX;
    const char *Name;      // grid column 15; the dialog's "价格算法依据" item adds "算法"
    TCodeForm Code;        // the warrant's (contract's) code
    TCodeForm Underlying;  // the underlying stock's, fund's or index's code
    // Whether a code given alone, before any row exists (a look-up by code, a volatility by
    // code), is this kind's; null leaves such codes to the fallback row (KindOfBareCode).
    bool (*BareCode)(const QString &code);
    // The quote symbol of either code of a row of this kind.
    QString (*Symbol)(const QString &code);
    TMarket Market;        // whose trading sessions the row follows (auto-refresh)
    TLimitRule Limits;
    int PriceDecimals;     // of the row's prices in the grid and the charts
    // Intrinsic value, deviation, leverage and premium per warrant, with A = 1 / entitlement
    // ratio in them (Hong Kong's way), instead of the mainland rules' formulas.
    bool PerWarrant;
    // The limits' bases HYQJSJ and BDQSPJ: the refresh asks them (format=p), the list file, the
    // dialog and the look-up keep them.
    bool LimitBases;
    // Whether "按代码填写" and `velmora-cli add` look the kind's codes up in the gateway's terms
    // form, and the least time that request is allowed (0: the quote request's own).
    bool TermsByCode;
    std::chrono::seconds TermsTimeout;
    TPriceRange Prices;           // of the warrant or contract
    TPriceRange UnderlyingPrices; // of its stock, fund or index
    // The dialog's "价格算法依据" item; null: Name and "算法".
    const char *Item = nullptr;
    // Why the option model does not value the kind's rows (the tooltip of their "***" in columns
    // 9 and 13); null: it does.
    const char *ModelRefusal = nullptr;
    // Whether its rows have a call level (SHJ) and a category (NRLB): their distance to it, and
    // whether they were called, are shown (calc/CallLevel.h). QZLX 0 is then a bull, 1 a bear.
    bool CallLevel = false;
    // Whether its rows belong to a fund's listed chain (the gateway's chain and months forms):
    // a selected row opens the option board on its fund and month.
    bool OnOptionBoard = false;
    TContractUnit DefaultUnit = {}; // what one of the row's quantity holds when HYDW is absent

    bool HasDailyLimits() const { return Limits != TLimitRule::None; }
};

// The SFLX values the program itself produces (a look-up fills a row of its kind).
inline constexpr qint32 ShanghaiRule = 0;
inline constexpr qint32 ShenzhenRule = 1;
inline constexpr qint32 EtfOptionRule = 2;
inline constexpr qint32 HongKongRule = 3;
inline constexpr qint32 HongKongCbbcRule = 4;

// The table in use, by rising SFLX from 0 without gaps: the dialog's item index is SFLX.
std::span<const TInstrumentKind> InstrumentKinds();

// The row of SFLX; the Shenzhen rule's row for a value the table has no row for.
const TInstrumentKind &KindOf(qint32 SFLX);

// The items of the dialog's "价格算法依据" list, item index = SFLX: "上交所算法", "深交所算法",
// "ETF期权算法", "港交所算法", "港交所牛熊证算法".
QStringList KindItems();

// The one place where a code alone chooses a kind, where no row exists yet: `velmora-cli add
// CODE`, `velmora-cli volatility CODE`, "按代码填写" and the dialog's "取历史波动率" before a
// rule was chosen. The first row whose BareCode takes the code (today: 8 digits an ETF option's,
// 5 digits or letters only Hong Kong's warrants', whose look-up may answer a bull/bear contract),
// otherwise the fallback row. Nothing is trimmed.
const TInstrumentKind &KindOfBareCode(const QString &code);

// The kind a look-up by `code` alone (trimmed) asks the terms of: KindOfBareCode's when it looks
// its codes up by code and `code` has the form of its warrant's code; null otherwise.
const TInstrumentKind *KindLookedUpByCode(const QString &code);

// The first row with a call level: the kind of a terms answer that gives one.
const TInstrumentKind *KindWithCallLevel();

// The contract unit of `stock`: its HYDW when set, else its kind's default; nothing for an
// adjusted contract without HYDW (its figures show "—" and the row asks for the unit).
std::optional<qint64> RowContractUnit(const TStockInfo &stock);

// A price of a row of rule SFLX as the grid shows it, with the row's decimals: "0.000", or
// "0.0000" for an option row.
QString FormatRowPrice(double value, qint32 SFLX);

// While it lives, `rows` is the table in use instead of the built-in one (see above): a test
// lays a made-up kind beside the built-in rows. `rows` keeps the built-in order rule (rising
// SFLX from 0) and the Shenzhen rule's row, the fallback. Scopes nest; they end in reverse order.
class TKindTableScope {
public:
    explicit TKindTableScope(std::vector<TInstrumentKind> rows);
    ~TKindTableScope();
    TKindTableScope(const TKindTableScope &) = delete;
    TKindTableScope &operator=(const TKindTableScope &) = delete;

private:
    std::vector<TInstrumentKind> m_rows;
    const std::vector<TInstrumentKind> *m_before;
};
