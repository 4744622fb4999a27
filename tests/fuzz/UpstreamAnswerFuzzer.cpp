// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to one upstream service's reader (UPSTREAM_SOURCE: tencent, sina or
// eastmoney) as its answer to a request for four symbols (Shanghai, Shenzhen, Hong Kong's warrant
// and index), checking its contract: it never throws,
// and unless the whole answer failed, each symbol asked has a quote of its own, whose price is a
// plausible number for its kind (PlausiblePrices).

#include "FuzzCheck.h"
#include "quoted/upstream/UpstreamSource.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::unique_ptr<TUpstreamSource> source =
        MakeUpstreamSource(QStringLiteral(UPSTREAM_SOURCE), QStringLiteral("http://127.0.0.1:1"));
    static const QList<TGatewaySymbol> symbols{*ParseGatewaySymbol(QStringLiteral("600019.ss")),
                                               *ParseGatewaySymbol(QStringLiteral("000898.sz")),
                                               *ParseGatewaySymbol(QStringLiteral("12345.hk")),
                                               *ParseGatewaySymbol(QStringLiteral("HSI.hk"))};
    const TUpstreamAnswer answer =
        source->Read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), symbols);
    if (answer.Failure) {
        FuzzCheck(!answer.Failure->isEmpty(), "a failed answer says why");
        return 0;
    }
    FuzzCheck(answer.Quotes.size() == symbols.size(), "one quote for each symbol asked, no other");
    for (const TGatewaySymbol &symbol : symbols) {
        FuzzCheck(answer.Quotes.contains(symbol.Symbol), "each symbol asked has its quote");
        const TSymbolQuote quote = answer.Quotes.value(symbol.Symbol);
        if (quote.Kind == TSymbolQuote::TKind::Price)
            FuzzCheck(PlausiblePrices(symbol.Kind).Holds(quote.Price), "a price is plausible for its kind");
        else
            FuzzCheck(!quote.Reason.isEmpty(), "a quote without a price says why");
    }
    return 0;
}
