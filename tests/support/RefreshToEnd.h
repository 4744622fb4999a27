// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteRefresh.h"

#include <QEventLoop>

#include <exception>
#include <functional>
#include <utility>

// For tests and benchmarks, which may wait where the program may not: starts the refresh and
// runs an event loop until it has said Finished. Gives what Start gave; a list file that could
// not be written throws the store's exception here, after Finished.
inline bool RefreshToEnd(TQuoteRefresh &Refresh, std::function<bool(const TStockInfo &)> Asks = {}) {
    QEventLoop loop;
    QObject::connect(&Refresh, &TQuoteRefresh::Finished, &loop, &QEventLoop::quit);
    if (!Refresh.Start(std::move(Asks)))
        return false;
    if (Refresh.IsRunning())
        loop.exec();
    if (const std::exception_ptr error = Refresh.WriteError())
        std::rethrow_exception(error);
    return true;
}
