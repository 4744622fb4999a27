// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Why one quote request gave no price.
enum class TQuoteFailure {
    None,             // the price was read
    Unreachable,      // no connection, name lookup failed, transfer broken, or another network error
    Timeout,          // the request did not end within its overall deadline
    HttpStatus,       // the final answer's status lies outside 200..299
    TooManyRedirects, // the redirect chain was longer than allowed
    AnswerTooLarge,   // the answer grew beyond the size allowed
    AnswerFile,       // the answer file could not be written or read back
    NotANumber,       // the answer's first line is not a number (an empty answer too)
    NotPositive,      // the answer is 0 or below: no price (servers answer 0 for unknown codes)
    Implausible,      // the answer is a number beyond the row's kind's plausible prices (1E308)
    InvalidServer,    // the quote server's address is no http or https host; nothing was sent
    Interrupted,      // the application quit while the request ran; the answer file is untouched
    GatewayFailed,    // the bundled gateway started for it did not listen; Detail says why
};

// The outcome of one quote request. Price is 0 whenever Failure is not None.
struct TQuoteResult {
    double Price = 0;
    TQuoteFailure Failure = TQuoteFailure::None;
    // What went wrong, for the user: the network's error text, "404 Not Found", the answer
    // file's error, the first line that is not a number, the number that is no price, or the
    // refused server address. Empty on success.
    QString Detail;
    // True when the answer was stored in the answer file; Answer then holds its whole text.
    bool HasAnswer = false;
    QString Answer;
    // How many minutes the price lags the market, as the server says in the header
    // QuoteDelayHeader (the bundled gateway, for a service whose prices come delayed); 0 when it
    // says nothing.
    int DelayMinutes = 0;
    // The quote's own time, as the server says in the header QuoteTimeHeader (the bundled
    // gateway, from the service's answer); none when it says nothing readable.
    std::optional<QDateTime> QuoteTime{};
};
