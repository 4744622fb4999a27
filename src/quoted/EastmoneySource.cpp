// Eastmoney's JSON quote service, its list form.
//
// Request: GET <base>/api/qt/ulist.np/get?fltt=2&invt=2&fields=f2,f12,f13,f14,f18&secids=1.600019,0.000898
// (secid: market 1 for Shanghai, 0 for Shenzhen, a dot, the code). Answer, UTF-8 JSON:
//
//     {"rc":0,...,"data":{"total":2,"diff":[{"f2":6.52,"f12":"600019","f13":1,"f14":"name",
//      "f18":6.48}, ...]}}
//
// f2 last price, f12 code, f13 market, f14 name, f18 previous close. With fltt=2 prices are
// real numbers (without it, integers scaled by the security's decimals: never relied on here);
// a price with no value (no trade yet, suspended) is the string "-". Rows are matched by f12
// and f13, never by position. Unknown securities: "data" is null, or their rows are missing.
//
// Read here: the row of the symbol asked gives f2, or f18 when f2 is no positive number. A null
// data or a missing row is an unknown symbol; a body that is no JSON object with "data" a
// failure of the whole answer.

#include "UpstreamSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString NumberText(const QJsonValue &value) {
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 17) : value.toString();
}

class TEastmoneySource final : public TUpstreamSource {
public:
    explicit TEastmoneySource(QString BaseUrl) : m_base(std::move(BaseUrl)) {}

    QString Name() const override { return QStringLiteral("eastmoney"); }

    QNetworkRequest Request(const QList<TGatewaySymbol> &Symbols) const override {
        QStringList secids;
        for (const TGatewaySymbol &symbol : Symbols)
            secids << MarketNumber(symbol) + u'.' + symbol.Code;
        return UpstreamRequest(
            m_base, QStringLiteral("/api/qt/ulist.np/get?fltt=2&invt=2&fields=f2,f12,f13,f14,f18&secids=") +
                        secids.join(u','));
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
        for (const QJsonValue &row : document.object().value(QStringLiteral("data"))
                                         .toObject()
                                         .value(QStringLiteral("diff"))
                                         .toArray()) {
            const QJsonObject fields = row.toObject();
            rows.insert(NumberText(fields.value(QStringLiteral("f13"))) + u'.' +
                            fields.value(QStringLiteral("f12")).toString(),
                        fields);
        }
        for (const TGatewaySymbol &symbol : Symbols) {
            const auto found = rows.constFind(MarketNumber(symbol) + u'.' + symbol.Code);
            answer.Quotes.insert(symbol.Symbol,
                                 found == rows.cend()
                                     ? UnknownSymbolQuote()
                                     : PriceQuote(symbol.Symbol, NumberText(found->value(QStringLiteral("f2"))),
                                                  NumberText(found->value(QStringLiteral("f18")))));
        }
        return answer;
    }

private:
    static QString MarketNumber(const TGatewaySymbol &symbol) {
        return symbol.Market == u"sh" ? QStringLiteral("1") : QStringLiteral("0");
    }

    QString m_base;
};

} // namespace

std::unique_ptr<TUpstreamSource> MakeEastmoneySource(const QString &BaseUrl) {
    return std::make_unique<TEastmoneySource>(BaseUrl);
}
