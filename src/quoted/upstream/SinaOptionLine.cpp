// SPDX-License-Identifier: GPL-3.0-or-later
// Sina's quote line of an exchange-traded fund option, key CON_OP_<contract number>:
//
//     var hq_str_CON_OP_10010555="3,0.1632,0.1640,0.1645,12,18234,7.89,4.0000,0.1505,0.1550,
//         0.5532,0.0001,<5 ask pairs>,<5 bid pairs>,2026-02-10 10:41:07,0,T 01,EBS,510300,
//         300ETF购3月4000,7.24,0.1700,0.1590,2311,3790012.00,M,0.1520,C,2026-03-25,43,2,0.0500,0.1140";
//
// 51 fields in today's answers, 0-based: 0/1 bid size and price, 2 last price (0 before the
// first trade of the day), 3/4 ask price and size, 5 open interest, 6 change in percent against
// the previous settlement, 7 strike (adjusted after a distribution; the digits of the trading
// code keep the strike at listing), 8 previous close, 10/11 upper and lower limit prices (the
// lower one 0.0001 when floored), 32 quote time in Beijing time, 36 the fund's code, 37 the
// contract's short name (合约简称), 41 volume in contracts, 43 adjustment flag (M, A, B),
// 44 previous settlement (the limits' base), 45 C or P, 46 expiry date, 47 days to expiry.
// Fields 43 and later come from public readers and agree with the limit prices' arithmetic;
// older answers end after field 42. The contract unit is not in the line.
//
// Read here: the last price, or the previous settlement when there was no trade, never 0 and
// never the previous close; the name; the terms when fields 7, 36, 45 (or 购/沽 in the name)
// and 46 are all there; the quote's time; and the book, each of its fields only when the line
// gives it (a bid or ask of 0 is no order; a last price of 0 says the contract has not traded).
// Field 32 must be a time and field 36 a fund of the option's exchange, so that a line whose
// fields are shifted is refused rather than read.

#include "quoted/upstream/SinaOptionLine.h"

#include "common/TradingSessions.h"

#include <QRegularExpression>

namespace {

constexpr int BidSizeField = 0;
constexpr int BidField = 1;
constexpr int LastField = 2;
constexpr int AskField = 3;
constexpr int AskSizeField = 4;
constexpr int OpenInterestField = 5;
constexpr int ChangePercentField = 6;
constexpr int StrikeField = 7;
constexpr int UpperLimitField = 10;
constexpr int LowerLimitField = 11;
constexpr int TimeField = 32;
constexpr int UnderlyingField = 36;
constexpr int NameField = 37;
constexpr int VolumeField = 41;
constexpr int AdjustmentField = 43;
constexpr int SettlementField = 44;
constexpr int TypeField = 45;
constexpr int ExpiryField = 46;

std::optional<bool> IsCall(const QString &typeField, const QString &name) {
    if (typeField == u"C")
        return true;
    if (typeField == u"P")
        return false;
    const bool call = name.contains(u'购'), put = name.contains(u'沽');
    if (call != put)
        return call;
    return std::nullopt;
}

TOptionBook ReadBook(const QStringList &fields) {
    TOptionBook book;
    ReadBookSide(fields[BidField], fields[BidSizeField], book.Bid, book.BidSize);
    ReadBookSide(fields[AskField], fields[AskSizeField], book.Ask, book.AskSize);
    book.OpenInterest = ContractCount(fields[OpenInterestField]);
    book.ChangePercent = FiniteNumber(fields[ChangePercentField]);
    book.UpperLimit = OptionBookPrice(fields[UpperLimitField]);
    book.LowerLimit = OptionBookPrice(fields[LowerLimitField]);
    book.Volume = ContractCount(fields.value(VolumeField));
    const QString adjustment = fields.value(AdjustmentField);
    if (adjustment == u"M" || adjustment == u"A" || adjustment == u"B")
        book.Adjustment = adjustment;
    if (const std::optional<double> last = FiniteNumber(fields[LastField]); last && *last >= 0)
        book.Traded = *last > 0;
    return book;
}

} // namespace

QString SinaKey(const TGatewaySymbol &Symbol) {
    switch (Symbol.Kind) {
    case TSymbolKind::Option:
        return QStringLiteral("CON_OP_") + Symbol.Code;
    case TSymbolKind::HongKong:
        return QStringLiteral("rt_") + Symbol.Prefixed();
    case TSymbolKind::StockOrFund:
        break;
    }
    return Symbol.Prefixed();
}

TSymbolQuote ReadSinaOptionLine(const TGatewaySymbol &Symbol, const QStringList &Fields) {
    static const QRegularExpression time(QStringLiteral(R"(\A\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\z)"));
    static const QRegularExpression date(QStringLiteral(R"(\A\d{4}-\d{2}-\d{2}\z)"));
    TSymbolQuote quote;
    const std::optional<TGatewaySymbol> fund =
        Fields.size() > NameField ? FundSymbol(Fields[UnderlyingField]) : std::nullopt;
    if (!fund || fund->Market != Symbol.Market || !time.match(Fields[TimeField]).hasMatch()) {
        quote.Reason = QStringLiteral("应答中 %1 的内容无法识别").arg(Symbol.Symbol);
        return quote;
    }
    const QString settlement = Fields.value(SettlementField);
    quote = PriceQuote(Symbol, Fields[LastField], settlement);
    if (quote.Kind != TSymbolQuote::TKind::Price)
        return quote;
    quote.Name = Fields[NameField];
    const QDate day = QDate::fromString(Fields[TimeField].left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime clock = QTime::fromString(Fields[TimeField].mid(11), QStringLiteral("HH:mm:ss"));
    if (day.isValid() && clock.isValid())
        quote.Time = BeijingMoment(day, clock).toUTC();
    quote.Book = ReadBook(Fields);
    const std::optional<double> strike = PositivePrice(Fields[StrikeField]);
    const std::optional<bool> call = IsCall(Fields.value(TypeField), quote.Name);
    const QString expiry = Fields.value(ExpiryField);
    if (strike && call && date.match(expiry).hasMatch())
        quote.Terms = TOptionTerms{*call, *strike, expiry, fund->Code, std::nullopt};
    return quote;
}
