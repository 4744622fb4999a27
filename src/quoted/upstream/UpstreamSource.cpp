// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/upstream/UpstreamSource.h"

#include <QStringDecoder>
#include <QUrl>

const QList<TQuoteService> &QuoteServices() {
    using enum TSymbolKind;
    static const QList<TQuoteService> services{
        {QStringLiteral("tencent"),
         {QStringLiteral("TencentUrl"), QStringLiteral("tencent-url"), QStringLiteral("URL"),
          QStringLiteral("Tencent's base address"), QStringLiteral("https://qt.gtimg.cn")},
         {StockOrFund, HongKong},
         &MakeTencentSource},
        {QStringLiteral("sina"),
         {QStringLiteral("SinaUrl"), QStringLiteral("sina-url"), QStringLiteral("URL"),
          QStringLiteral("Sina's base address"), QStringLiteral("https://hq.sinajs.cn")},
         {StockOrFund, Option, HongKong},
         &MakeSinaSource},
        {QStringLiteral("eastmoney"),
         {QStringLiteral("EastmoneyUrl"), QStringLiteral("eastmoney-url"), QStringLiteral("URL"),
          QStringLiteral("Eastmoney's base address"), QStringLiteral("https://push2.eastmoney.com")},
         {StockOrFund, Option, HongKong},
         &MakeEastmoneySource},
    };
    return services;
}

QStringList UpstreamSourceNames(const QList<TQuoteService> &Services) {
    QStringList names;
    for (const TQuoteService &service : Services)
        names << service.Name;
    return names;
}

bool IsUpstreamBaseUrl(const QString &Value) {
    const QUrl url(Value, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty() &&
           url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

std::unique_ptr<TUpstreamSource> MakeUpstreamSource(const QString &Name, const QString &BaseUrl,
                                                    const QList<TQuoteService> &Services) {
    QString base = BaseUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    for (const TQuoteService &service : Services)
        if (service.Name == Name)
            return service.Make(service, base);
    return nullptr;
}

QNetworkRequest UpstreamRequest(const QString &BaseUrl, const QString &PathAndQuery) {
    QNetworkRequest request(QUrl(BaseUrl + PathAndQuery));
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/5.0 velmora-quoted"));
    // The size limit counts the bytes on the wire; no compressed answer may expand past it.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

std::optional<QString> DecodeGbk(const QByteArray &Body) {
    QStringDecoder decode("GB18030");
    QString text = decode(Body);
    if (decode.hasError())
        return std::nullopt;
    return text;
}
