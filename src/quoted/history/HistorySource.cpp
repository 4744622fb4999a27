// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/history/HistorySource.h"

#include "quoted/upstream/UpstreamAnswer.h"

#include <QJsonDocument>

QStringList HistorySourceNames() {
    return {QStringLiteral("eastmoney"), QStringLiteral("tencent")};
}

QString DefaultHistoryUrl(const QString &Name) {
    if (Name == u"eastmoney")
        return QStringLiteral("https://push2his.eastmoney.com");
    if (Name == u"tencent")
        return QStringLiteral("https://web.ifzq.gtimg.cn");
    return {};
}

std::unique_ptr<THistorySource> MakeHistorySource(const QString &Name, const QString &BaseUrl) {
    QString base = BaseUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    if (Name == u"eastmoney")
        return MakeEastmoneyHistory(base);
    if (Name == u"tencent")
        return MakeTencentHistory(base);
    return nullptr;
}

THistoryAnswer NoClosesAnswer(THistoryAnswer::TKind Kind, const QString &Reason) {
    THistoryAnswer answer;
    answer.Kind = Kind;
    answer.Reason = Reason;
    return answer;
}

std::optional<QJsonObject> HistoryJson(const QByteArray &Body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(Body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

THistoryAnswer ClosesAnswer(const QList<TBarText> &Bars) {
    THistoryAnswer answer;
    for (const TBarText &bar : Bars)
        if (!AppendDailyClose(bar.Date, bar.Close, answer.Closes)) {
            answer.Closes.clear();
            answer.Reason = QStringLiteral("无法识别的日线：%1").arg(bar.Bar.left(80));
            return answer;
        }
    answer.Kind = THistoryAnswer::TKind::Closes;
    return answer;
}

bool AppendDailyClose(const QString &Date, const QString &Close, std::vector<TDailyClose> &Closes) {
    const QDate date = QDate::fromString(Date.trimmed(), Qt::ISODate);
    const std::optional<double> close = PositivePrice(Close);
    if (!date.isValid() || !close || (!Closes.empty() && Closes.back().Date >= date))
        return false;
    Closes.push_back({date, *close});
    return true;
}
