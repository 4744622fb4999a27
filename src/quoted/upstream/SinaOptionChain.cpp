// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/upstream/SinaOptionChain.h"

#include "quoted/upstream/SinaStatements.h"
#include "quoted/upstream/UpstreamSource.h"

namespace {

QString ListKey(const char *side, const TGatewaySymbol &fund, const QString &month) {
    return QString::fromLatin1(side) + fund.Code + month;
}

} // namespace

TSinaOptionChain::TSinaOptionChain(QString BaseUrl) : m_base(std::move(BaseUrl)) {
    while (m_base.endsWith(u'/'))
        m_base.chop(1);
}

QNetworkRequest TSinaOptionChain::Request(const TGatewaySymbol &Fund, const QString &Month) const {
    return Request(Fund, QStringList{Month});
}

QNetworkRequest TSinaOptionChain::Request(const TGatewaySymbol &Fund, const QStringList &Months) const {
    QStringList keys;
    for (const QString &month : Months)
        keys << ListKey("OP_UP_", Fund, month) << ListKey("OP_DOWN_", Fund, month);
    QNetworkRequest request = UpstreamRequest(m_base, QStringLiteral("/list=") + keys.join(u','));
    request.setRawHeader("Referer", "https://stock.finance.sina.com.cn/");
    return request;
}

TOptionChainCodes TSinaOptionChain::Read(const QByteArray &Body, const TGatewaySymbol &Fund,
                                         const QString &Month) const {
    const auto failure = [](const QString &reason) { return TOptionChainCodes{reason, {}, {}}; };
    const TSinaStatements statements = ReadSinaStatements(Body);
    if (statements.Failure)
        return failure(*statements.Failure);
    const QHash<QString, QString> &values = statements.Payloads;
    TOptionChainCodes codes;
    for (const auto &[side, list] : {std::pair{"OP_UP_", &codes.Calls}, std::pair{"OP_DOWN_", &codes.Puts}}) {
        const QString key = ListKey(side, Fund, Month);
        const auto found = values.constFind(key);
        if (found == values.cend())
            return failure(QStringLiteral("应答中没有 %1").arg(key));
        for (const QString &entry : found->split(u',', Qt::SkipEmptyParts)) {
            const QString code = entry.trimmed().mid(7);
            const std::optional<TGatewaySymbol> option = OptionSymbol(code);
            if (!entry.trimmed().startsWith(QStringLiteral("CON_OP_")) || !option || option->Market != Fund.Market)
                return failure(QStringLiteral("应答中 %1 的内容无法识别").arg(key));
            if (!list->contains(code))
                *list << code;
        }
    }
    return codes;
}
