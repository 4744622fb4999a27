// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What a quote service says of an option's market beside its price, each field only when the
// service gave it (never 0 in place of a missing value; a volume of 0 is a real "no trade").
struct TOptionBook {
    std::optional<double> Bid, Ask;          // level-1 prices; a side with no order has none
    std::optional<qint64> BidSize, AskSize;  // level-1 sizes in contracts, with their prices
    std::optional<double> ChangePercent;     // against the previous settlement, in percent
    std::optional<qint64> Volume;            // today's, in contracts
    std::optional<qint64> OpenInterest;      // in contracts
    std::optional<double> UpperLimit, LowerLimit; // the exchange's limit prices of the day
    std::optional<QString> Adjustment;       // "M" standard, "A" or "B" adjusted
    std::optional<bool> Traded;              // whether the contract traded today

    bool operator==(const TOptionBook &) const = default;
};

// The services' texts read as book fields; nothing for "-", "", or text that is no such value.
// A price an option can have (PlausiblePrices), never 0.
std::optional<double> OptionBookPrice(const QString &Text);
// A whole number of contracts, 0 included.
std::optional<qint64> ContractCount(const QString &Text);
// A finite number, 0 and negatives included.
std::optional<double> FiniteNumber(const QString &Text);
// One side of the book: its price and, with it only, its size (a side with no order has neither).
void ReadBookSide(const QString &PriceText, const QString &SizeText, std::optional<double> &Price,
                  std::optional<qint64> &Size);
