// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/TermsAnswer.h"

#include "common/DateText.h"
#include "common/InstrumentKind.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

// A field that is a JSON number above 0.
std::optional<double> Positive(const QJsonObject &object, const char *field) {
    const QJsonValue value = object.value(QLatin1String(field));
    if (!value.isDouble() || !(value.toDouble() > 0))
        return std::nullopt;
    return value.toDouble();
}

// A field that is a JSON number (0 and below kept); absent otherwise.
std::optional<double> Number(const QJsonObject &object, const char *field) {
    const QJsonValue value = object.value(QLatin1String(field));
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

// A field that is a whole JSON number of 0 or more; absent otherwise.
std::optional<qint64> Count(const QJsonObject &object, const char *field) {
    const std::optional<double> value = Number(object, field);
    if (!value || *value < 0 || *value != std::floor(*value) || *value > 9e15)
        return std::nullopt;
    return static_cast<qint64>(*value);
}

QString Text(const QJsonObject &object, const char *field) {
    return object.value(QLatin1String(field)).toString().trimmed();
}

} // namespace

namespace {

std::optional<TStockInfo> Missing(QString &why, const char *field) {
    why = QStringLiteral("缺少 %1").arg(QLatin1String(field));
    return std::nullopt;
}

// The terms every contract's answer gives, checked in this order: its code in the form of the
// kind's, name, type, strike, expiry and last price, and its underlying's code in the form of
// the kind's, name and last price. The row is of that kind; its own terms are checked after them.
std::optional<TStockInfo> CommonTerms(const QJsonObject &terms, const QJsonObject &underlying,
                                      const TInstrumentKind &kind, QString &why,
                                      std::pair<QStringView, QStringView> types = {u"call", u"put"}) {
    TStockInfo row;
    row.SFLX = kind.SFLX;
    row.QZCode = Text(terms, "code");
    row.QZName = Text(terms, "name");
    row.GPCode = Text(underlying, "code");
    row.GPName = Text(underlying, "name");
    const QString type = Text(terms, "type");
    const QDate expiry = QDate::fromString(Text(terms, "expiry"), Qt::ISODate);
    const auto strike = Positive(terms, "strike");
    const auto last = Positive(terms, "last");
    const auto underlyingLast = Positive(underlying, "last");
    if (!kind.Code.Accepts(row.QZCode))
        return Missing(why, "code");
    if (row.QZName.isEmpty())
        return Missing(why, "name");
    if (type != types.first && type != types.second)
        return Missing(why, "type");
    if (!strike)
        return Missing(why, "strike");
    if (!expiry.isValid())
        return Missing(why, "expiry");
    if (!last)
        return Missing(why, "last");
    if (!kind.Underlying.Accepts(row.GPCode))
        return Missing(why, "underlying.code");
    if (row.GPName.isEmpty())
        return Missing(why, "underlying.name");
    if (!underlyingLast)
        return Missing(why, "underlying.last");
    row.QZLX = type == types.first ? 0 : 1;
    row.XQJG = *strike;
    row.XQRQ = ToDateTime(QDateTime(expiry, QTime(0, 0)));
    row.ZXQZJG = *last;
    row.ZXGPJG = *underlyingLast;
    row.PriceValid = true;
    return row;
}

// A Hong Kong warrant's terms answer (it carries "entitlementRatio"): the Hong Kong rule, ratio
// A = 1 / entitlement ratio (shares per warrant), no limit bases.
std::optional<TStockInfo> HongKongRowFromJson(const QJsonObject &terms, const QJsonObject &underlying,
                                              QString &why) {
    std::optional<TStockInfo> row = CommonTerms(terms, underlying, KindOf(HongKongRule), why);
    if (!row)
        return row;
    const auto ratio = Positive(terms, "entitlementRatio");
    if (!ratio)
        return Missing(why, "entitlementRatio");
    row->XQBL = 1 / *ratio;
    return row;
}

// A callable bull/bear contract's answer (it carries "callLevel"): a row of the kind with a call
// level, a bull as QZLX 0 and a bear as 1, with its call level and category; a called one is no
// row to add.
std::optional<TStockInfo> CbbcRowFromJson(const QJsonObject &terms, const QJsonObject &underlying,
                                          const TInstrumentKind &kind, QString &why) {
    if (terms.value(QStringLiteral("called")).toBool()) {
        why = QStringLiteral("%1 已收回（强制收回事件）").arg(Text(terms, "code"));
        return std::nullopt;
    }
    std::optional<TStockInfo> row = CommonTerms(terms, underlying, kind, why, {u"bull", u"bear"});
    if (!row)
        return row;
    const auto ratio = Positive(terms, "entitlementRatio");
    const auto callLevel = Positive(terms, "callLevel");
    const QString category = Text(terms, "category");
    if (!ratio)
        return Missing(why, "entitlementRatio");
    if (!callLevel)
        return Missing(why, "callLevel");
    if (category != u"N" && category != u"R")
        return Missing(why, "category");
    row->XQBL = 1 / *ratio;
    row->SHJ = *callLevel;
    row->NRLB = category;
    return row;
}

} // namespace

std::optional<TStockInfo> OptionRowFromJson(const QJsonObject &terms, const QJsonObject &underlying,
                                            QString &why) {
    if (const TInstrumentKind *cbbc = KindWithCallLevel(); cbbc && terms.contains(QStringLiteral("callLevel")))
        return CbbcRowFromJson(terms, underlying, *cbbc, why);
    if (terms.contains(QStringLiteral("entitlementRatio")))
        return HongKongRowFromJson(terms, underlying, why);
    std::optional<TStockInfo> row = CommonTerms(terms, underlying, KindOf(EtfOptionRule), why);
    if (!row)
        return row;
    const auto settlement = Positive(terms, "previousSettlement");
    const auto fundClose = Positive(underlying, "previousClose");
    if (!settlement)
        return Missing(why, "previousSettlement");
    if (!fundClose)
        return Missing(why, "underlying.previousClose");
    row->XQBL = 1;
    row->HYQJSJ = *settlement;
    row->BDQSPJ = *fundClose;
    return row;
}

namespace {

// The market fields of one contract of a chain answer, each absent when the answer lacks it.
TContractBook BookFromJson(const QJsonObject &contract) {
    TContractBook book;
    book.Bid = Positive(contract, "bid");
    book.Ask = Positive(contract, "ask");
    book.BidSize = Count(contract, "bidSize");
    book.AskSize = Count(contract, "askSize");
    book.ChangePercent = Number(contract, "changePercent");
    book.Volume = Count(contract, "volume");
    book.OpenInterest = Count(contract, "openInterest");
    book.UpperLimit = Positive(contract, "upperLimit");
    book.LowerLimit = Positive(contract, "lowerLimit");
    if (const QDateTime time = QDateTime::fromString(Text(contract, "time"), Qt::ISODate); time.isValid())
        book.Time = time;
    book.Adjustment = Text(contract, "adjustment");
    book.ContractUnit = Positive(contract, "contractUnit");
    if (const QJsonValue traded = contract.value(QStringLiteral("traded")); traded.isBool())
        book.Traded = traded.toBool();
    book.Source = Text(contract, "source");
    return book;
}

} // namespace

std::optional<TOptionChain> OptionChainFromJson(const QJsonObject &chain, QString &why) {
    const QJsonObject underlying = chain.value(QStringLiteral("underlying")).toObject();
    TOptionChain result;
    const auto fundLast = Positive(underlying, "last");
    if (!fundLast) {
        why = QStringLiteral("缺少 underlying.last");
        return std::nullopt;
    }
    result.UnderlyingLast = *fundLast;
    result.UnderlyingCode = Text(underlying, "code");
    result.UnderlyingName = Text(underlying, "name");
    result.UnderlyingPreviousClose = Positive(underlying, "previousClose");
    result.Month = Text(chain, "month");
    result.Expiry = QDate::fromString(Text(chain, "expiry"), Qt::ISODate);
    for (const auto &[field, rows] : {std::pair{"calls", &result.Calls}, std::pair{"puts", &result.Puts}}) {
        for (const QJsonValue &contract : chain.value(QLatin1String(field)).toArray()) {
            QString fieldWhy;
            const auto row = OptionRowFromJson(contract.toObject(), underlying, fieldWhy);
            if (!row) {
                why = QStringLiteral("%1 中的合约%2").arg(QLatin1String(field), fieldWhy);
                return std::nullopt;
            }
            rows->append(*row);
            result.Books.insert(row->QZCode, BookFromJson(contract.toObject()));
        }
    }
    return result;
}

std::optional<QList<TOptionMonth>> OptionMonthsFromJson(const QJsonObject &months, QString &why) {
    QList<TOptionMonth> listed;
    for (const QJsonValue &value : months.value(QStringLiteral("months")).toArray()) {
        const QJsonObject month = value.toObject();
        TOptionMonth item{Text(month, "month"), QDate::fromString(Text(month, "expiry"), Qt::ISODate)};
        if (item.Month.size() != 4 || !std::all_of(item.Month.begin(), item.Month.end(),
                                                    [](QChar c) { return c.isDigit(); })) {
            why = QStringLiteral("缺少 months.month");
            return std::nullopt;
        }
        if (!item.Expiry.isValid()) {
            why = QStringLiteral("缺少 months.expiry");
            return std::nullopt;
        }
        listed.append(item);
    }
    std::sort(listed.begin(), listed.end(),
              [](const TOptionMonth &a, const TOptionMonth &b) { return a.Month < b.Month; });
    return listed;
}

QList<TStockInfo> NearestStrikes(const QList<TStockInfo> &rows, double price, int n) {
    std::set<double> below, above;
    for (const TStockInfo &row : rows)
        (row.XQJG <= price ? below : above).insert(row.XQJG);
    std::set<double> kept;
    auto high = below.rbegin();
    for (int i = 0; i < n && high != below.rend(); ++i, ++high)
        kept.insert(*high);
    auto low = above.begin();
    for (int i = 0; i < n && low != above.end(); ++i, ++low)
        kept.insert(*low);
    QList<TStockInfo> nearest;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(nearest),
                 [&kept](const TStockInfo &row) { return kept.count(row.XQJG) > 0; });
    return nearest;
}
