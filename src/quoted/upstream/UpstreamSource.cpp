// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/upstream/UpstreamSource.h"

#include <QStringDecoder>
#include <QUrl>

QStringList UpstreamSourceNames() {
    return {QStringLiteral("tencent"), QStringLiteral("sina"), QStringLiteral("eastmoney")};
}

QString DefaultUpstreamUrl(const QString &Name) {
    if (Name == u"tencent")
        return QStringLiteral("https://qt.gtimg.cn");
    if (Name == u"sina")
        return QStringLiteral("https://hq.sinajs.cn");
    if (Name == u"eastmoney")
        return QStringLiteral("https://push2.eastmoney.com");
    return {};
}

bool IsUpstreamBaseUrl(const QString &Value) {
    const QUrl url(Value, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty() &&
           url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

std::unique_ptr<TUpstreamSource> MakeUpstreamSource(const QString &Name, const QString &BaseUrl) {
    QString base = BaseUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    if (Name == u"tencent")
        return MakeTencentSource(base);
    if (Name == u"sina")
        return MakeSinaSource(base);
    if (Name == u"eastmoney")
        return MakeEastmoneySource(base);
    return nullptr;
}

QString PrefixedSymbolList(const QList<TGatewaySymbol> &Symbols) {
    QStringList names;
    for (const TGatewaySymbol &symbol : Symbols)
        names << symbol.Prefixed();
    return names.join(u',');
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
