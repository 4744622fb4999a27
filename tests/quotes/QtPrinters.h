// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteResult.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Lets GoogleTest print Qt texts and quote failures readably in its failure messages.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *out) {
    *out << '{';
    for (const QString &text : texts)
        *out << '"' << text.toStdString() << "\" ";
    *out << '}';
}
inline void PrintTo(TQuoteFailure failure, std::ostream *out) {
    switch (failure) {
    case TQuoteFailure::None: *out << "None"; return;
    case TQuoteFailure::Unreachable: *out << "Unreachable"; return;
    case TQuoteFailure::Timeout: *out << "Timeout"; return;
    case TQuoteFailure::HttpStatus: *out << "HttpStatus"; return;
    case TQuoteFailure::TooManyRedirects: *out << "TooManyRedirects"; return;
    case TQuoteFailure::AnswerTooLarge: *out << "AnswerTooLarge"; return;
    case TQuoteFailure::AnswerFile: *out << "AnswerFile"; return;
    case TQuoteFailure::NotANumber: *out << "NotANumber"; return;
    case TQuoteFailure::NotPositive: *out << "NotPositive"; return;
    case TQuoteFailure::Implausible: *out << "Implausible"; return;
    case TQuoteFailure::InvalidServer: *out << "InvalidServer"; return;
    case TQuoteFailure::GatewayFailed: *out << "GatewayFailed"; return;
    case TQuoteFailure::Interrupted: *out << "Interrupted"; return;
    }
    *out << static_cast<int>(failure);
}
