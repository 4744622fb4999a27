// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/history/HistorySource.h"

#include "quoted/upstream/UpstreamAnswer.h"

#include <QJsonDocument>

QString AdjustmentName(THistoryAdjustment Adjustment) {
    return Adjustment == THistoryAdjustment::None ? QStringLiteral("none") : QStringLiteral("hfq");
}

const QList<THistoryService> &HistoryServices() {
    // Eastmoney first: the fuller history.
    static const QList<THistoryService> services{
        {QStringLiteral("eastmoney"),
         {QStringLiteral("EastmoneyHistoryUrl"), QStringLiteral("eastmoney-history-url"), QStringLiteral("URL"),
          QStringLiteral("Eastmoney's daily history base address"), QStringLiteral("https://push2his.eastmoney.com")},
         &MakeEastmoneyHistory},
        {QStringLiteral("tencent"),
         {QStringLiteral("TencentHistoryUrl"), QStringLiteral("tencent-history-url"), QStringLiteral("URL"),
          QStringLiteral("Tencent's daily history base address"), QStringLiteral("https://web.ifzq.gtimg.cn")},
         &MakeTencentHistory},
    };
    return services;
}

QStringList HistorySourceNames(const QList<THistoryService> &Services) {
    QStringList names;
    for (const THistoryService &service : Services)
        names << service.Name;
    return names;
}

std::unique_ptr<THistorySource> MakeHistorySource(const QString &Name, const QString &BaseUrl,
                                                  const QList<THistoryService> &Services) {
    QString base = BaseUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    for (const THistoryService &service : Services)
        if (service.Name == Name)
            return service.Make(service, base);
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
