// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What a symbol is, decided once where it is parsed: every reader asks this, never the code's form.
enum class TSymbolKind {
    StockOrFund, // a Shanghai or Shenzhen stock, fund, covered warrant or index
    Option,      // an exchange-traded fund option: 8 digits, 10xxxxxx Shanghai, 90/91xxxxxx Shenzhen
    HongKong,    // a Hong Kong security: a warrant or stock by its 5-digit code, an index by its name
};

// The prices a service may give for a symbol of one kind: at least its tick, below its ceiling.
// Anything else (1e308, 4.9e-324, a negative, infinity) is no price but a garbled answer.
struct TPlausiblePrices {
    double Tick;
    double Ceiling;
    bool Holds(double Price) const { return Price >= Tick && Price < Ceiling; } // never NaN or infinite
};
// Stocks and funds 0.001 to 1e6, options 0.0001 to 1e4, Hong Kong's 0.001 to 1e6 (its kind holds
// indexes such as HSI near 20,000 as well as warrants).
TPlausiblePrices PlausiblePrices(TSymbolKind Kind);

// A symbol of the window's request form ("580000.ss", "000002.sz", "10008123.ss", "12345.hk") as
// the upstream services name it: the market ("sh" for ".ss", "sz" for ".sz", "hk" for ".hk"), the
// code and the kind.
struct TGatewaySymbol {
    QString Symbol; // as asked, e.g. "580000.ss"
    QString Market; // "sh", "sz" or "hk"
    QString Code;   // e.g. "580000"
    TSymbolKind Kind = TSymbolKind::StockOrFund;

    // The Tencent and Sina form of a stock or fund: "sh580000", "hk00700".
    QString Prefixed() const { return Market + Code; }
    // A Hong Kong index (HSI, HSCEI): its code is letters.
    bool IsHongKongIndex() const;
    // Whether one service's "unknown" passes the symbol on to the next: no service is known to
    // carry every exchange's options, nor every Hong Kong warrant.
    bool PassesUnknownOn() const { return Kind != TSymbolKind::StockOrFund; }
};

// The name of the previous price a service gives for a symbol of Kind, for the reasons: an
// option's previous settlement (the limits' base), every other's previous close.
QString PreviousPriceName(TSymbolKind Kind);

// The symbol when it matches [0-9A-Za-z]{1,12}\.(ss|sz|hk); nothing else is ever sent upstream,
// so the gateway cannot be made to fetch anything but a quote. Its kind: Hong Kong for ".hk", an
// option for an option's contract number of the market, a stock or fund for anything else.
std::optional<TGatewaySymbol> ParseGatewaySymbol(const QString &Symbol);

// The option with contract number Code ("10008123" gives 10008123.ss, "90005043" 90005043.sz);
// nothing for a code that is no option's.
std::optional<TGatewaySymbol> OptionSymbol(const QString &Code);

// The exchange-traded fund with the 6-digit Code: Shanghai's start with 5, Shenzhen's with 1
// ("510050" gives 510050.ss, "159915" 159915.sz); nothing for any other code.
std::optional<TGatewaySymbol> FundSymbol(const QString &Code);

// The Hong Kong warrant or stock with the 5-digit Code ("12345" gives 12345.hk), or the index
// named by 1 to 12 letters ("HSI" gives HSI.hk); nothing for any other code.
std::optional<TGatewaySymbol> HongKongGatewaySymbol(const QString &Code);

// The security whose terms Code asks for: an option by its contract number, a Hong Kong warrant
// by its 5-digit code; nothing for any other code (a Hong Kong index has no terms).
std::optional<TGatewaySymbol> TermsSymbol(const QString &Code);
