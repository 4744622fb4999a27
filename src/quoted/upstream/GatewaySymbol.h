// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// A symbol of the window's request form ("580000.ss", "000002.sz", "10008123.ss", "12345.hk") as
// the upstream services name it: the market ("sh" for ".ss", "sz" for ".sz", "hk" for ".hk") and
// the code.
struct TGatewaySymbol {
    QString Symbol; // as asked, e.g. "580000.ss"
    QString Market; // "sh", "sz" or "hk"
    QString Code;   // e.g. "580000"

    // The Tencent and Sina form of a stock or fund: "sh580000", "hk00700".
    QString Prefixed() const { return Market + Code; }
    // An exchange-traded fund option: an 8-digit contract number, 10xxxxxx in Shanghai,
    // 90xxxxxx or 91xxxxxx in Shenzhen. Every other symbol is read as a stock or fund.
    bool IsOption() const;
    // A security of the Hong Kong market: a warrant or stock by its 5-digit code, an index by
    // its name (HSI, HSCEI).
    bool IsHongKong() const { return Market == u"hk"; }
    // A Hong Kong index: its code is letters.
    bool IsHongKongIndex() const;
    // Whether one service's "unknown" passes the symbol on to the next: no service is known to
    // carry every exchange's options, nor every Hong Kong warrant.
    bool PassesUnknownOn() const { return IsOption() || IsHongKong(); }
};

// The symbol when it matches [0-9A-Za-z]{1,12}\.(ss|sz|hk); nothing else is ever sent upstream,
// so the gateway cannot be made to fetch anything but a quote.
std::optional<TGatewaySymbol> ParseGatewaySymbol(const QString &Symbol);

// The option with contract number Code ("10008123" gives 10008123.ss, "90005043" 90005043.sz);
// nothing for a code that is no option's.
std::optional<TGatewaySymbol> OptionSymbol(const QString &Code);

// The exchange-traded fund with the 6-digit Code: Shanghai's start with 5, Shenzhen's with 1
// ("510050" gives 510050.ss, "159915" 159915.sz); nothing for any other code.
std::optional<TGatewaySymbol> FundSymbol(const QString &Code);

// The Hong Kong warrant or stock with the 5-digit Code ("12345" gives 12345.hk), or the index
// named by 1 to 12 letters ("HSI" gives HSI.hk); nothing for any other code.
std::optional<TGatewaySymbol> HongKongSymbol(const QString &Code);
