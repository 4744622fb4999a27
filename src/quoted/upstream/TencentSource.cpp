// SPDX-License-Identifier: GPL-3.0-or-later
// Tencent's quote text service.
//
// Request: GET <base>/q=sh600019,sz000898 (market prefix "sh" for Shanghai, "sz" for Shenzhen,
// comma-separated; no header needed). Answer, GBK text, one statement per symbol asked for:
//
//     v_sh600019="1~name~600019~6.52~6.48~6.47~182345~...";
//
// fields split by "~": 0 market, 1 name, 2 code, 3 last price, 4 previous close, 5 open, ...
// A symbol the service does not know answers the line v_pv_none_match="1"; (which does not say
// which symbol); no trade yet or a suspension shows as a last price of 0, "-" or empty.
//
// Read here: the line whose key is the symbol asked and whose field 2 is its code gives field 3,
// or field 4 when field 3 is none (0, "-", empty). A symbol without its line is unknown when the
// answer has a none_match line, and a failure of this answer otherwise (so another symbol's
// line never gives it a price), and the quote's time from field 30, YYYYMMDDhhmmss in Beijing
// time, when it reads as one; a line stated twice is a failure of this answer for its symbol.
// A body that is no GBK text or has no statement at all is a failure of the whole answer.
//
// Options: no public reader or recorded answer shows the service answering an option's
// contract number, so it is never asked for one (its row in QuoteServices leaves options out).
//
// Hong Kong: asked as r_hk<code> (r_hk00700, r_hk12345, r_hkHSI), answered as
// v_r_hk00700="100~name~00700~last~previous close~...";, the same fields 1 to 4. Public readers
// use both hk<code> and r_hk<code>; none documents which is real time. r_hk is the form most
// of them ask and the one whose answers carry the time of the last trade in field 30,
// YYYY/MM/DD hh:mm:ss in Hong Kong time: read as the quote's time.

#include "quoted/upstream/QuoteMoment.h"
#include "quoted/upstream/UpstreamSource.h"

#include <QRegularExpression>
#include <QSet>

namespace {

QString TencentKey(const TGatewaySymbol &symbol) {
    return symbol.Kind == TSymbolKind::HongKong ? QStringLiteral("r_") + symbol.Prefixed() : symbol.Prefixed();
}

constexpr int TimeField = 30;

// The quote's time in a line, when its field 30 reads as one of the symbol's market's form.
std::optional<QDateTime> LineTime(const TGatewaySymbol &symbol, const QStringList &fields) {
    if (fields.size() <= TimeField)
        return std::nullopt;
    const QString &text = fields[TimeField];
    if (symbol.Kind == TSymbolKind::HongKong) {
        const qsizetype space = text.indexOf(u' ');
        return QuoteMoment(text.left(space), QStringLiteral("yyyy/MM/dd"), text.mid(space + 1),
                           QStringLiteral("HH:mm:ss"));
    }
    return QuoteMoment(text.left(8), QStringLiteral("yyyyMMdd"), text.mid(8), QStringLiteral("HHmmss"));
}

class TTencentSource final : public TUpstreamSource {
public:
    TTencentSource(const TQuoteService &Service, QString BaseUrl)
        : TUpstreamSource(Service), m_base(std::move(BaseUrl)) {}

    QNetworkRequest Request(const QList<TGatewaySymbol> &Symbols) const override {
        QStringList keys;
        for (const TGatewaySymbol &symbol : Symbols)
            keys << TencentKey(symbol);
        return UpstreamRequest(m_base, QStringLiteral("/q=") + keys.join(u','));
    }

    TUpstreamAnswer Read(const QByteArray &Body, const QList<TGatewaySymbol> &Symbols) const override {
        TUpstreamAnswer answer;
        const std::optional<QString> text = DecodeGbk(Body);
        if (!text) {
            answer.Failure = QStringLiteral("应答不是 GBK 文本");
            return answer;
        }
        static const QRegularExpression statement(QStringLiteral(R"(v_(\w+)="([^"]*)\")"));
        QHash<QString, QStringList> lines;
        QSet<QString> repeated; // keys stated more than once: which line is true cannot be told
        bool noneMatch = false;
        for (auto it = statement.globalMatch(*text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.captured(1) == u"pv_none_match")
                noneMatch = true;
            else if (lines.contains(match.captured(1)))
                repeated.insert(match.captured(1));
            else
                lines.insert(match.captured(1), match.captured(2).split(u'~'));
        }
        if (lines.isEmpty() && !noneMatch) {
            answer.Failure = QStringLiteral("应答无法识别");
            return answer;
        }
        for (const TGatewaySymbol &symbol : Symbols) {
            TSymbolQuote quote;
            const auto found = lines.constFind(TencentKey(symbol));
            if (found == lines.cend() && noneMatch) {
                quote = UnknownSymbolQuote();
            } else if (found == lines.cend()) {
                quote.Reason = QStringLiteral("应答中没有 %1").arg(symbol.Symbol);
            } else if (repeated.contains(found.key())) {
                quote = RepeatedSymbolQuote(symbol);
            } else if (found->size() <= 4 || found->at(2) != symbol.Code) {
                quote.Reason = QStringLiteral("应答中 %1 的内容无法识别").arg(symbol.Symbol);
            } else {
                quote = PriceQuote(symbol, found->at(3), found->at(4));
                quote.Name = found->at(1);
                quote.Time = LineTime(symbol, *found);
            }
            answer.Quotes.insert(symbol.Symbol, quote);
        }
        return answer;
    }

private:
    QString m_base;
};

} // namespace

std::unique_ptr<TUpstreamSource> MakeTencentSource(const TQuoteService &Service, const QString &BaseUrl) {
    return std::make_unique<TTencentSource>(Service, BaseUrl);
}
