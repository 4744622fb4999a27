// SPDX-License-Identifier: GPL-3.0-or-later
// Tencent's daily history (fqkline) service.
//
// Request: GET <base>/appstock/app/fqkline/get?param=sh510050,day,,,251,hfq (the prefixed
// symbol, the period, an empty start and end for "up to the latest", the count, hfq for
// backward-adjusted, empty for unadjusted; qfq would be forward-adjusted). Answer, UTF-8 JSON:
//
//     {"code":0,"msg":"","data":{"sh510050":{"hfqday":[["2026-12-14","3.101","3.123","3.130",
//      "3.095","812345"], ...],"qt":{...}}}}
//
// Each row is one trading day, oldest first: date, open, close, high, low, volume, sometimes a
// 7th item (an ex-rights record). The rows' key names the adjustment: hfqday, qfqday, or day
// when unadjusted (indices always answer day; some securities have no backward-adjusted
// bars). A code the service does not know answers "code" 0 with an empty day array; one it does
// not serve a nonzero "code" ("param error") with "data" empty.
//
// Read here: the date and the close of each row under the key of the adjustment asked (hfqday,
// or day for unadjusted). A nonzero code, no entry for the symbol or no row at all is "no
// history"; a body that is no JSON object, rows only under another adjustment's key, or a row
// that is no date and positive close later than the one before fails the whole answer.

#include "quoted/history/HistorySource.h"
#include "quoted/upstream/UpstreamSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

class TTencentHistory final : public THistorySource {
public:
    TTencentHistory(const THistoryService &Service, QString BaseUrl)
        : THistorySource(Service), m_base(std::move(BaseUrl)) {}

    QNetworkRequest Request(const TGatewaySymbol &Symbol, int Days, THistoryAdjustment Adjustment) const override {
        return UpstreamRequest(m_base, QStringLiteral("/appstock/app/fqkline/get?param=%1,day,,,%2,%3")
                                           .arg(Symbol.Prefixed())
                                           .arg(Days)
                                           .arg(Adjustment == THistoryAdjustment::None ? QString()
                                                                                       : QStringLiteral("hfq")));
    }

    THistoryAnswer Read(const QByteArray &Body, const TGatewaySymbol &Symbol,
                        THistoryAdjustment Adjustment) const override {
        const std::optional<QJsonObject> json = HistoryJson(Body);
        if (!json)
            return NoClosesAnswer(THistoryAnswer::TKind::Failed, QStringLiteral("应答不是日线 JSON"));
        const QJsonObject &top = *json;
        const QJsonObject entry =
            top.value(QStringLiteral("data")).toObject().value(Symbol.Prefixed()).toObject();
        const bool unadjusted = Adjustment == THistoryAdjustment::None;
        const QString key = unadjusted ? QStringLiteral("day") : QStringLiteral("hfqday");
        const QJsonArray rows = entry.value(key).toArray();
        const bool otherRows = std::ranges::any_of(
            QStringList{QStringLiteral("day"), QStringLiteral("hfqday"), QStringLiteral("qfqday")},
            [&](const QString &other) { return other != key && !entry.value(other).toArray().isEmpty(); });
        if (rows.isEmpty() && otherRows) {
            return NoClosesAnswer(THistoryAnswer::TKind::Failed, unadjusted ? QStringLiteral("应答中没有不复权日线")
                                                                            : QStringLiteral("应答中没有后复权日线"));
        }
        if (top.value(QStringLiteral("code")).toInt(-1) != 0 || rows.isEmpty()) {
            return NoClosesAnswer(THistoryAnswer::TKind::Unknown, QStringLiteral("没有这个代码的日线"));
        }
        QList<TBarText> bars;
        for (const QJsonValue &row : rows) {
            const QJsonArray fields = row.toArray(); // date, open, close, ...
            bars.append({fields.at(0).toString(), fields.at(2).toString(),
                         QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact))});
        }
        return ClosesAnswer(bars);
    }

private:
    QString m_base;
};

} // namespace

std::unique_ptr<THistorySource> MakeTencentHistory(const THistoryService &Service, const QString &BaseUrl) {
    return std::make_unique<TTencentHistory>(Service, BaseUrl);
}
