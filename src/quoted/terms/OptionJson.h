// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/server/QuoteGateway.h"

#include <QJsonObject>
#include <QString>

#include <vector>

// The option forms' JSON objects from what the gateway found. Every function REQUIRES that its
// outcomes are 200 with a previous price, an option's with its terms.

// A contract as the terms form answers it: code, symbol, name, type, strike, expiry,
// previousSettlement, last, source and, when given, contractUnit.
QJsonObject ContractObject(const TQuoteOutcome &Contract);
// A fund as the terms form answers it: code, symbol, name, last, previousClose.
QJsonObject FundObject(const TQuoteOutcome &Fund);

// Whether a contract is an adjusted one (after a distribution): its flag A or B, or a contract
// unit other than 10,000.
bool IsAdjustedContract(const TQuoteOutcome &Contract);

// The chain form's answer for Fund's Month: the fund with its quote's time; the month's expiry
// (MonthExpiry of all its contracts); calls and puts each the standard contracts by rising
// strike, then the adjusted ones by rising strike, each the terms form's object with its book,
// every field of it only when a service gave it.
QJsonObject ChainObject(const TQuoteOutcome &Fund, const QString &Month, std::vector<TQuoteOutcome> Calls,
                        std::vector<TQuoteOutcome> Puts);

// The expiry of a month as its contracts state it: the date most of them give, the earliest of
// those given equally often; empty for no contract.
QString MonthExpiry(const std::vector<TQuoteOutcome> &Contracts);

// A quote's time as the forms give it: ISO 8601 in Beijing time, "2026-12-16T10:41:07+08:00".
QString QuoteTimeText(const QDateTime &Time);
