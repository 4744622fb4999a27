// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// An exchange-traded fund option's terms as a quote service gives them with its price.
struct TOptionTerms {
    bool Call = true;
    double Strike = 0;      // the contract's strike now (adjusted after a distribution)
    QString Expiry;         // the expiry (exercise) date, YYYY-MM-DD
    QString UnderlyingCode; // the fund's 6-digit code, on the option's exchange
    std::optional<int> ContractUnit; // shares per contract, when the service gives it
};
