// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"

#include <QString>

#include <functional>
#include <optional>

// The answer to a look-up of a contract by its code alone (the kinds whose TermsByCode is set,
// today ETF options and Hong Kong's derivative warrants): the contract as a row of the list of its kind
// (its terms, the kind's rule, its ratio, its last prices and, for an option, its limit bases;
// volatility and cost 0), or why there is none.
struct TTermsAnswer {
    std::optional<TStockInfo> Row;
    QString Failure; // one line for the user; empty when Row holds the contract
};

// Looks up a contract's terms by its code (an ETF option's or a Hong Kong warrant's). The
// editing dialog gets one from the window, so that it stays free of networking; tests hand in a
// fake.
class TTermsLookup {
public:
    virtual ~TTermsLookup() = default;

    using TDone = std::function<void(const TTermsAnswer &)>;
    // Starts the look-up of `code` (trimmed) and calls `done` once with the answer, from the
    // event loop while the request runs or before this call returns when nothing could be sent.
    // A look-up started before the last one ended replaces it: the earlier `done` is not called.
    virtual void LookUp(const QString &code, TDone done) = 0;
};
