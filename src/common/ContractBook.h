// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

// What the gateway's chain answer says of one ETF option's market beside its terms: the level-1
// book, the day's trading and the exchange's own limit prices. Each field is absent when no
// source gave it; a 0 is a real value (a volume of 0: no trade today).
struct TContractBook {
    std::optional<double> Bid;        // level-1 prices; a side with no order is absent
    std::optional<double> Ask;
    std::optional<qint64> BidSize;    // in contracts
    std::optional<qint64> AskSize;
    std::optional<double> ChangePercent; // against the previous settlement, in percent
    std::optional<qint64> Volume;     // today's, in contracts
    std::optional<qint64> OpenInterest;
    std::optional<double> UpperLimit; // the exchange's published limit prices of the day
    std::optional<double> LowerLimit;
    std::optional<QDateTime> Time;    // the quote's own time
    QString Adjustment;               // "M" standard, "A" or "B" adjusted; empty when not given
    std::optional<double> ContractUnit; // shares per contract
    std::optional<bool> Traded;       // whether the contract traded today, when the source says
    QString Source;                   // the source that answered ("sina", "eastmoney")

    // Adjusted (after a fund's distribution): flag A or B, or a unit other than 10,000.
    bool Adjusted() const {
        return Adjustment == u"A" || Adjustment == u"B" || (ContractUnit && *ContractUnit != 10000);
    }
    // Whether any source gave this contract's market at all (an Eastmoney row may give no more
    // than its last price and whether it traded).
    bool Quoted() const { return Bid || Ask || Volume || OpenInterest || Time || Traded; }
};
