#pragma once

#include <QString>

#include <optional>

// A symbol of the window's request form ("580000.ss", "000002.sz") as the upstream services
// name it: the market ("sh" for ".ss", "sz" for ".sz") and the code.
struct TGatewaySymbol {
    QString Symbol; // as asked, e.g. "580000.ss"
    QString Market; // "sh" or "sz"
    QString Code;   // e.g. "580000"

    // The Tencent and Sina form: "sh580000".
    QString Prefixed() const { return Market + Code; }
};

// The symbol when it matches [0-9A-Za-z]{1,12}\.(ss|sz); nothing else is ever sent upstream, so
// the gateway cannot be made to fetch anything but a quote.
std::optional<TGatewaySymbol> ParseGatewaySymbol(const QString &Symbol);
