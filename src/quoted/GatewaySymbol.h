// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// A symbol of the window's request form ("580000.ss", "000002.sz", "10008123.ss") as the
// upstream services name it: the market ("sh" for ".ss", "sz" for ".sz") and the code.
struct TGatewaySymbol {
    QString Symbol; // as asked, e.g. "580000.ss"
    QString Market; // "sh" or "sz"
    QString Code;   // e.g. "580000"

    // The Tencent and Sina form of a stock or fund: "sh580000".
    QString Prefixed() const { return Market + Code; }
    // An exchange-traded fund option: an 8-digit contract number, 10xxxxxx in Shanghai,
    // 90xxxxxx or 91xxxxxx in Shenzhen. Every other symbol is read as a stock or fund.
    bool IsOption() const;
};

// The symbol when it matches [0-9A-Za-z]{1,12}\.(ss|sz); nothing else is ever sent upstream, so
// the gateway cannot be made to fetch anything but a quote.
std::optional<TGatewaySymbol> ParseGatewaySymbol(const QString &Symbol);

// The option with contract number Code ("10008123" gives 10008123.ss, "90005043" 90005043.sz);
// nothing for a code that is no option's.
std::optional<TGatewaySymbol> OptionSymbol(const QString &Code);

// The exchange-traded fund with the 6-digit Code: Shanghai's start with 5, Shenzhen's with 1
// ("510050" gives 510050.ss, "159915" 159915.sz); nothing for any other code.
std::optional<TGatewaySymbol> FundSymbol(const QString &Code);
