// SPDX-License-Identifier: GPL-3.0-or-later
// Eastmoney's JSON quote service, its list form.
//
// Request: GET <base>/api/qt/ulist.np/get?fltt=2&invt=2&fields=f2,f12,f13,f14,f18,f124&secids=1.600019,0.000898
// (secid: market 1 for Shanghai, 0 for Shenzhen, a dot, the code). Answer, UTF-8 JSON:
//
//     {"rc":0,...,"data":{"total":2,"diff":[{"f2":6.52,"f12":"600019","f13":1,"f14":"name",
//      "f18":6.48,"f124":1704436212}, ...]}}
//
// f2 last price, f12 code, f13 market, f14 name, f18 previous close, f124 the quote's update time
// in Unix seconds. With fltt=2 prices are
// real numbers (without it, integers scaled by the security's decimals: never relied on here);
// a price with no value (no trade yet, suspended) is the string "-". Rows are matched by f12
// and f13, never by position. Unknown securities: "data" is null, or their rows are missing.
//
// Read here: the row of the symbol asked gives f2, or f18 when f2 is none (0, "-", empty). A null
// data or a missing row is an unknown symbol, two rows of its secid a failure of this answer for
// it; a body that is no JSON object with "data" a failure of the whole answer. Its f124 (a number or
// its text) is the quote's own time when it is a whole positive number of seconds before 2100
// ("-", 0, a fraction or a count in milliseconds give none: a time that cannot be read is never guessed).
//
// Hong Kong: market 116 for warrants and stocks (116.12345, 116.00700), 100 for indices by name
// (100.HSI); the same fields, their prices 15 minutes late as the service says.
//
// Options: market 10 for Shanghai's, 12 for Shenzhen's (secid 10.10008123, 12.90005043); a
// request holding one also asks f28 previous settlement, f161 strike, f301 expiry date
// (YYYYMMDD), f331 the fund's code, f5 volume, f31/f32 bid and ask price (the list forms'
// numbering: the single-security form numbers its book otherwise) and f108 open interest. An
// option's row gives f2, or f28 when f2 is no positive number (never f18, its previous close),
// its name f14 (购 or 沽 in it tells call from put, a final A or B an adjusted contract) and,
// when all are there, its terms; its book holds those of f31, f32, f5 and f108 it gives, and
// whether it traded (f2 a price, or "-"). The meaning of f331 in this form comes from public
// readers of the market-wide list only; without it the row gives a price and no terms. Its f3
// (change %) is not read: public readers do not settle whether its base is the previous
// settlement or the previous close; nor are sizes, limit prices, which the list forms are not
// known to give for options. Its time is f124, as for every row.

#include "quoted/upstream/UpstreamSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {

QString NumberText(const QJsonValue &value) {
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 17) : value.toString();
}

// The quote's own time in a row's f124, Unix seconds.
std::optional<QDateTime> RowTime(const QJsonObject &row) {
    // 2100-01-01T00:00:00Z: a count of milliseconds read as seconds would land thousands of years on.
    constexpr qint64 FirstUnlikelySecond = 4102444800;
    bool whole = false;
    const qint64 seconds = NumberText(row.value(QStringLiteral("f124"))).toLongLong(&whole);
    if (!whole || seconds <= 0 || seconds >= FirstUnlikelySecond)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// The terms in an option's row, when every one is there.
std::optional<TOptionTerms> OptionTerms(const TGatewaySymbol &symbol, const QJsonObject &row) {
    static const QRegularExpression date(QStringLiteral(R"(\A(\d{4})(\d{2})(\d{2})\z)"));
    const std::optional<double> strike = PositivePrice(NumberText(row.value(QStringLiteral("f161"))));
    const QRegularExpressionMatch expiry = date.match(NumberText(row.value(QStringLiteral("f301"))));
    const std::optional<TGatewaySymbol> fund = FundSymbol(NumberText(row.value(QStringLiteral("f331"))));
    const QString name = row.value(QStringLiteral("f14")).toString();
    const bool call = name.contains(u'购'), put = name.contains(u'沽');
    if (!strike || !expiry.hasMatch() || !fund || fund->Market != symbol.Market || call == put)
        return std::nullopt;
    return TOptionTerms{call, *strike,
                        QStringLiteral("%1-%2-%3").arg(expiry.captured(1), expiry.captured(2), expiry.captured(3)),
                        fund->Code, std::nullopt};
}

// The book fields of an option's row (list numbering).
TOptionBook OptionBook(const QJsonObject &row) {
    const auto text = [&row](const char *field) { return NumberText(row.value(QLatin1String(field))); };
    TOptionBook book;
    book.Bid = OptionBookPrice(text("f31"));
    book.Ask = OptionBookPrice(text("f32"));
    book.Volume = ContractCount(text("f5"));
    book.OpenInterest = ContractCount(text("f108"));
    const QString last = text("f2");
    if (last == u"-" || PositivePrice(last))
        book.Traded = last != u"-";
    // An adjusted contract's short name ends in its flag ("50ETF购3月2451A"), a standard one's in
    // the strike's digits.
    const QString name = row.value(QStringLiteral("f14")).toString();
    if (!name.isEmpty())
        book.Adjustment = name.endsWith(u'A') || name.endsWith(u'B') ? name.right(1)
                          : name.back().isDigit()                    ? QStringLiteral("M")
                                                                     : std::optional<QString>();
    return book;
}

class TEastmoneySource final : public TUpstreamSource {
public:
    TEastmoneySource(const TQuoteService &Service, QString BaseUrl)
        : TUpstreamSource(Service), m_base(std::move(BaseUrl)) {}

    QNetworkRequest Request(const QList<TGatewaySymbol> &Symbols) const override {
        QStringList secids;
        bool options = false;
        for (const TGatewaySymbol &symbol : Symbols) {
            secids << EastmoneySecid(symbol);
            options = options || symbol.Kind == TSymbolKind::Option;
        }
        return UpstreamRequest(m_base, QStringLiteral("/api/qt/ulist.np/get?fltt=2&invt=2&fields=f2,f12,f13,f14,f18,f124") +
                                           (options ? QStringLiteral(",f28,f161,f301,f331,f5,f31,f32,f108") : QString()) +
                                           QStringLiteral("&secids=") + secids.join(u','));
    }

    TUpstreamAnswer Read(const QByteArray &Body, const QList<TGatewaySymbol> &Symbols) const override {
        TUpstreamAnswer answer;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(Body, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject() ||
            !document.object().contains(QStringLiteral("data"))) {
            answer.Failure = QStringLiteral("应答不是行情 JSON");
            return answer;
        }
        QHash<QString, QJsonObject> rows; // by secid
        QSet<QString> repeated;           // secids of more than one row: which is true cannot be told
        for (const QJsonValue &row : document.object().value(QStringLiteral("data"))
                                         .toObject()
                                         .value(QStringLiteral("diff"))
                                         .toArray()) {
            const QJsonObject fields = row.toObject();
            const QString secid = NumberText(fields.value(QStringLiteral("f13"))) + u'.' +
                                  fields.value(QStringLiteral("f12")).toString();
            if (rows.contains(secid))
                repeated.insert(secid);
            rows.insert(secid, fields);
        }
        for (const TGatewaySymbol &symbol : Symbols) {
            const auto found = rows.constFind(EastmoneySecid(symbol));
            if (found == rows.cend()) {
                answer.Quotes.insert(symbol.Symbol, UnknownSymbolQuote());
                continue;
            }
            if (repeated.contains(found.key())) {
                answer.Quotes.insert(symbol.Symbol, RepeatedSymbolQuote(symbol));
                continue;
            }
            const QString previous = symbol.Kind == TSymbolKind::Option ? QStringLiteral("f28") : QStringLiteral("f18");
            TSymbolQuote quote = PriceQuote(symbol, NumberText(found->value(QStringLiteral("f2"))),
                                            NumberText(found->value(previous)));
            if (quote.Kind == TSymbolQuote::TKind::Price) {
                quote.Name = found->value(QStringLiteral("f14")).toString();
                quote.Time = RowTime(*found);
                if (symbol.Kind == TSymbolKind::Option) {
                    quote.Terms = OptionTerms(symbol, *found);
                    quote.Book = OptionBook(*found);
                }
            }
            answer.Quotes.insert(symbol.Symbol, quote);
        }
        return answer;
    }

private:
    QString m_base;
};

} // namespace

QString EastmoneySecid(const TGatewaySymbol &Symbol) {
    const bool shanghai = Symbol.Market == u"sh";
    QString market;
    switch (Symbol.Kind) {
    case TSymbolKind::HongKong:
        market = Symbol.IsHongKongIndex() ? QStringLiteral("100") : QStringLiteral("116");
        break;
    case TSymbolKind::Option:
        market = shanghai ? QStringLiteral("10") : QStringLiteral("12");
        break;
    case TSymbolKind::StockOrFund:
        market = shanghai ? QStringLiteral("1") : QStringLiteral("0");
        break;
    }
    return market + u'.' + Symbol.Code;
}

std::unique_ptr<TUpstreamSource> MakeEastmoneySource(const TQuoteService &Service, const QString &BaseUrl) {
    return std::make_unique<TEastmoneySource>(Service, BaseUrl);
}
