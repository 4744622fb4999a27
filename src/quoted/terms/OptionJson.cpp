// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/terms/OptionJson.h"

#include "common/TradingSessions.h"

#include <QJsonArray>
#include <QMap>

#include <algorithm>
#include <tuple>

namespace {

constexpr int StandardContractUnit = 10000;

template <typename T> void InsertGiven(QJsonObject &object, const char *key, const std::optional<T> &value) {
    if (value)
        object.insert(QLatin1String(key), *value);
}

QJsonObject ChainContractObject(const TQuoteOutcome &contract) {
    QJsonObject object = ContractObject(contract);
    if (contract.Quote.Time)
        object.insert(QStringLiteral("time"), QuoteTimeText(*contract.Quote.Time));
    if (!contract.Quote.Book)
        return object;
    const TOptionBook &book = *contract.Quote.Book;
    InsertGiven(object, "bid", book.Bid);
    InsertGiven(object, "ask", book.Ask);
    InsertGiven(object, "bidSize", book.BidSize);
    InsertGiven(object, "askSize", book.AskSize);
    InsertGiven(object, "changePercent", book.ChangePercent);
    InsertGiven(object, "volume", book.Volume);
    InsertGiven(object, "openInterest", book.OpenInterest);
    InsertGiven(object, "upperLimit", book.UpperLimit);
    InsertGiven(object, "lowerLimit", book.LowerLimit);
    InsertGiven(object, "adjustment", book.Adjustment);
    InsertGiven(object, "traded", book.Traded);
    return object;
}

QJsonArray ChainSide(std::vector<TQuoteOutcome> contracts) {
    std::sort(contracts.begin(), contracts.end(), [](const TQuoteOutcome &a, const TQuoteOutcome &b) {
        return std::tuple(IsAdjustedContract(a), a.Quote.Terms->Strike, a.Symbol.Code) <
               std::tuple(IsAdjustedContract(b), b.Quote.Terms->Strike, b.Symbol.Code);
    });
    QJsonArray array;
    for (const TQuoteOutcome &contract : contracts)
        array.append(ChainContractObject(contract));
    return array;
}

} // namespace

QJsonObject ContractObject(const TQuoteOutcome &Contract) {
    const TOptionTerms &terms = *Contract.Quote.Terms;
    QJsonObject object{{QStringLiteral("code"), Contract.Symbol.Code},
                       {QStringLiteral("symbol"), Contract.Symbol.Symbol},
                       {QStringLiteral("name"), Contract.Quote.Name},
                       {QStringLiteral("type"), terms.Call ? QStringLiteral("call") : QStringLiteral("put")},
                       {QStringLiteral("strike"), terms.Strike},
                       {QStringLiteral("expiry"), terms.Expiry},
                       {QStringLiteral("previousSettlement"), *Contract.Quote.Previous},
                       {QStringLiteral("last"), Contract.Quote.Price},
                       {QStringLiteral("source"), Contract.Source}};
    InsertGiven(object, "contractUnit", terms.ContractUnit);
    return object;
}

QJsonObject FundObject(const TQuoteOutcome &Fund) {
    return {{QStringLiteral("code"), Fund.Symbol.Code},
            {QStringLiteral("symbol"), Fund.Symbol.Symbol},
            {QStringLiteral("name"), Fund.Quote.Name},
            {QStringLiteral("last"), Fund.Quote.Price},
            {QStringLiteral("previousClose"), *Fund.Quote.Previous}};
}

bool IsAdjustedContract(const TQuoteOutcome &Contract) {
    const std::optional<int> unit = Contract.Quote.Terms->ContractUnit;
    const bool flagged = Contract.Quote.Book && Contract.Quote.Book->Adjustment &&
                         *Contract.Quote.Book->Adjustment != u"M";
    return flagged || (unit && *unit != StandardContractUnit);
}

QJsonObject ChainObject(const TQuoteOutcome &Fund, const QString &Month, std::vector<TQuoteOutcome> Calls,
                        std::vector<TQuoteOutcome> Puts) {
    QJsonObject fund = FundObject(Fund);
    if (Fund.Quote.Time)
        fund.insert(QStringLiteral("time"), QuoteTimeText(*Fund.Quote.Time));
    std::vector<TQuoteOutcome> all = Calls;
    all.insert(all.end(), Puts.begin(), Puts.end());
    return {{QStringLiteral("underlying"), fund},
            {QStringLiteral("month"), Month},
            {QStringLiteral("expiry"), MonthExpiry(all)},
            {QStringLiteral("calls"), ChainSide(std::move(Calls))},
            {QStringLiteral("puts"), ChainSide(std::move(Puts))}};
}

QString MonthExpiry(const std::vector<TQuoteOutcome> &Contracts) {
    QMap<QString, int> counts; // by date, earliest first
    for (const TQuoteOutcome &contract : Contracts)
        ++counts[contract.Quote.Terms->Expiry];
    QString expiry;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            expiry = it.key();
        }
    return expiry;
}

QString QuoteTimeText(const QDateTime &Time) {
    return BeijingTime(Time).toString(Qt::ISODate);
}
