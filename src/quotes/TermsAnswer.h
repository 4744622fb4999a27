// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/ContractBook.h"
#include "common/StockInfo.h"

#include <QDate>
#include <QHash>

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The gateway's answers about contracts looked up by code, ETF options and Hong Kong warrants
// (its terms and chain forms, JSON), read into rows of the list of their kind.

// One contract of a terms answer (`terms`, with the fund's figures in `underlying`) as a row:
// code, name (合约简称), fund code and name (each code in the form of its kind's row,
// InstrumentKind.h), call or put, strike, expiry date, the option rule, ratio 1, the last prices
// of the contract and the fund, and the limit bases (the contract's previous settlement HYQJSJ,
// the fund's previous close BDQSPJ); volatility and cost 0.
// A Hong Kong warrant's answer (with "entitlementRatio": warrants per share) gives a row of the
// Hong Kong rule: ratio A = 1 / entitlement ratio, its expiry the maturity date, no limit bases.
// A callable bull/bear contract's (with "callLevel", its type "bull" or "bear") gives a row of the
// kind with a call level: a bull as QZLX 0, a bear as 1, its call level SHJ and category NRLB;
// one the answer says was called gives nothing, `why` saying so.
// Nothing, with `why` naming the field, when a field is missing or unusable.
std::optional<TStockInfo> OptionRowFromJson(const QJsonObject &terms, const QJsonObject &underlying,
                                            QString &why);

// A chain answer: every contract of one fund and month, standard contracts first by rising
// strike, then the adjusted ones by rising strike; each contract's market in Books under its code.
// The fields beside the rows are absent (empty, 0 or invalid) when the answer does not give them.
struct TOptionChain {
    double UnderlyingLast = 0; // the fund's last price
    QList<TStockInfo> Calls;
    QList<TStockInfo> Puts;
    QString UnderlyingCode;
    QString UnderlyingName;
    std::optional<double> UnderlyingPreviousClose;
    QString Month;  // YYMM
    QDate Expiry;   // the month's expiry date
    QHash<QString, TContractBook> Books; // by contract code; every contract has one
};
std::optional<TOptionChain> OptionChainFromJson(const QJsonObject &chain, QString &why);

// One listed month of a fund's options, from the months form.
struct TOptionMonth {
    QString Month; // YYMM
    QDate Expiry;
};
// The months answer ({"underlying": ..., "months": [{"month", "expiry"}, ...]}), ascending;
// nothing, with `why`, when a month lacks its YYMM or its expiry date.
std::optional<QList<TOptionMonth>> OptionMonthsFromJson(const QJsonObject &months, QString &why);

// The rows whose strike is one of the `n` strikes nearest `price` on each side: the n highest
// strikes at or below it and the n lowest above it. Order kept.
QList<TStockInfo> NearestStrikes(const QList<TStockInfo> &rows, double price, int n);
