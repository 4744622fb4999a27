// SPDX-License-Identifier: GPL-3.0-or-later
// Sina's quote text service.
//
// Request: GET <base>/list=sh600019,sz000898 with a Referer of Sina's finance site (without it
// the service answers 403 "Kinsoku jikou desu!"). Answer, GBK text, one statement per symbol:
//
//     var hq_str_sh600019="name,open,previous close,last,high,low,bid,ask,volume,turnover,
//                          <5 bid pairs>,<5 ask pairs>,YYYY-MM-DD,hh:mm:ss,00";
//
// fields split by ","; later answers end with one more, empty field. A symbol the service does
// not know (or delisted) answers an empty string: var hq_str_sz160923="";. No trade yet today or
// a suspension shows as a last price of 0.000. A refused client gets
// var hq_str_sys_auth="FAILED";.
//
// Read here: the statement keyed by the symbol asked gives field 3, or field 2 when field 3 is
// no positive number, provided field 30 is a date (a name decoded wrongly would shift the
// fields), and the quote's time from fields 30 and 31 (Beijing time) when both read. An empty
// string is an unknown symbol; a missing statement a failure of this answer
// for that symbol, and so is a statement that appears twice; sys_auth=FAILED, a body that is no GBK text or has no statement at all a
// failure of the whole answer.
//
// Hong Kong: asked by the key rt_hk<code> (rt_hk00700, rt_hk12345, rt_hkHSI); its line has
// fields of its own: 0 English name, 1 Chinese name, 2 open, 3 previous close, 4 high, 5 low,
// 6 last, 7 change, 8 change %, 9 bid, 10 ask, 11 turnover, 12 volume, 13-16 ratios and the
// year's range, 17 date YYYY/MM/DD, 18 time (later lines may append more). Read: field 6, or
// field 3 when field 6 is none (0, "-", empty), provided field 17 is a date; the quote's time
// from fields 17 and 18 (Hong Kong time; 18 as hh:mm:ss, or hh:mm in some lines) when both read.
//
// Options are asked by the key CON_OP_<contract number> in the same list and read by
// ReadSinaOptionLine; their readers send Sina's stock-quote pages as Referer, so a request
// holding an option does too.

#include "quoted/upstream/QuoteMoment.h"
#include "quoted/upstream/SinaOptionLine.h"
#include "quoted/upstream/SinaStatements.h"
#include "quoted/upstream/UpstreamSource.h"

#include <QRegularExpression>

namespace {

constexpr int DateField = 30;
constexpr int HongKongDateField = 17;

// The quote's time from a line's date field and the time field after it, when the line has both.
std::optional<QDateTime> LineTime(const QStringList &fields, int dateField, const QString &dateFormat,
                                  const QString &timeFormat = QStringLiteral("HH:mm:ss")) {
    if (fields.size() <= dateField + 1)
        return std::nullopt;
    return QuoteMoment(fields[dateField], dateFormat, fields[dateField + 1], timeFormat);
}

class TSinaSource final : public TUpstreamSource {
public:
    TSinaSource(const TQuoteService &Service, QString BaseUrl)
        : TUpstreamSource(Service), m_base(std::move(BaseUrl)) {}

    QNetworkRequest Request(const QList<TGatewaySymbol> &Symbols) const override {
        QStringList keys;
        bool options = false;
        for (const TGatewaySymbol &symbol : Symbols) {
            keys << SinaKey(symbol);
            options = options || symbol.Kind == TSymbolKind::Option;
        }
        QNetworkRequest request = UpstreamRequest(m_base, QStringLiteral("/list=") + keys.join(u','));
        request.setRawHeader("Referer",
                             options ? "https://stock.finance.sina.com.cn/" : "https://finance.sina.com.cn/");
        return request;
    }

    TUpstreamAnswer Read(const QByteArray &Body, const QList<TGatewaySymbol> &Symbols) const override {
        TUpstreamAnswer answer;
        const TSinaStatements statements = ReadSinaStatements(Body);
        if (statements.Failure) {
            answer.Failure = statements.Failure;
            return answer;
        }
        const QHash<QString, QString> &values = statements.Payloads;
        static const QRegularExpression date(QStringLiteral(R"(\A\d{4}-\d{2}-\d{2}\z)"));
        for (const TGatewaySymbol &symbol : Symbols) {
            TSymbolQuote quote;
            const auto found = values.constFind(SinaKey(symbol));
            const QStringList fields = found == values.cend() ? QStringList() : found->split(u',');
            if (found == values.cend()) {
                quote.Reason = QStringLiteral("应答中没有 %1").arg(symbol.Symbol);
            } else if (statements.Repeated.contains(SinaKey(symbol))) {
                quote = RepeatedSymbolQuote(symbol);
            } else if (found->isEmpty()) {
                quote = UnknownSymbolQuote();
            } else if (symbol.Kind == TSymbolKind::Option) {
                quote = ReadSinaOptionLine(symbol, fields);
            } else if (symbol.Kind == TSymbolKind::HongKong) {
                static const QRegularExpression hongKongDate(QStringLiteral(R"(\A\d{4}/\d{2}/\d{2}\z)"));
                if (fields.size() <= HongKongDateField || !hongKongDate.match(fields[HongKongDateField]).hasMatch()) {
                    quote.Reason = QStringLiteral("应答中 %1 的内容无法识别").arg(symbol.Symbol);
                } else {
                    quote = PriceQuote(symbol, fields[6], fields[3]);
                    quote.Name = fields[1];
                    const QString day = QStringLiteral("yyyy/MM/dd");
                    quote.Time = LineTime(fields, HongKongDateField, day);
                    if (!quote.Time)
                        quote.Time = LineTime(fields, HongKongDateField, day, QStringLiteral("HH:mm"));
                }
            } else if (fields.size() <= DateField || !date.match(fields[DateField]).hasMatch()) {
                quote.Reason = QStringLiteral("应答中 %1 的内容无法识别").arg(symbol.Symbol);
            } else {
                quote = PriceQuote(symbol, fields[3], fields[2]);
                quote.Name = fields[0];
                quote.Time = LineTime(fields, DateField, QStringLiteral("yyyy-MM-dd"));
            }
            answer.Quotes.insert(symbol.Symbol, quote);
        }
        return answer;
    }

    int MaxSymbolsPerRequest() const override { return 200; }

private:
    QString m_base;
};

} // namespace

std::unique_ptr<TUpstreamSource> MakeSinaSource(const TQuoteService &Service, const QString &BaseUrl) {
    return std::make_unique<TSinaSource>(Service, BaseUrl);
}
