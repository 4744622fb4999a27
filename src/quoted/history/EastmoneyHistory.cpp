// SPDX-License-Identifier: GPL-3.0-or-later
// Eastmoney's daily history (K-line) service.
//
// Request: GET <base>/api/qt/stock/kline/get?secid=1.510050&klt=101&fqt=2&end=20500101&lmt=251
// &fields1=f1,f2,f3,f4,f5,f6&fields2=f51,f52,f53,f54,f55,f56 (secid: market 1 for Shanghai, 0
// for Shenzhen, 116 for Hong Kong, 100 for its indices, a dot, the code; klt=101 daily bars;
// fqt=2 backward-adjusted, fqt=0 unadjusted (1 would be forward-adjusted); lmt the last bars up
// to end). The answer has the same shape whatever the adjustment, and does not name it.
// Answer, UTF-8 JSON:
//
//     {"rc":0,...,"data":{"code":"510050","market":1,"name":"...","decimal":3,"dktotal":2950,
//      "klines":["2026-12-14,3.101,3.123,3.130,3.095,812345", ...]}}
//
// Each kline is one trading day, oldest first, its fields in the fields2 order: f51 date, f52
// open, f53 close, f54 high, f55 low, f56 volume. Suspended days have no bar. No data for a
// security comes in two shapes: "data" null (with "rc" 0 or another number), or empty klines.
//
// Read here: the date and the close of each kline. A null data, a nonzero rc or no kline is
// "no history"; a body that is no JSON object, data of another code or a kline that is no
// date and positive close later than the one before fails the whole answer.

#include "quoted/history/HistorySource.h"
#include "quoted/upstream/UpstreamSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class TEastmoneyHistory final : public THistorySource {
public:
    TEastmoneyHistory(const THistoryService &Service, QString BaseUrl)
        : THistorySource(Service), m_base(std::move(BaseUrl)) {}

    QNetworkRequest Request(const TGatewaySymbol &Symbol, int Days, THistoryAdjustment Adjustment) const override {
        const QString secid = EastmoneySecid(Symbol);
        return UpstreamRequest(m_base, QStringLiteral("/api/qt/stock/kline/get?secid=%1&klt=101&fqt=%3&end=20500101"
                                                      "&lmt=%2&fields1=f1,f2,f3,f4,f5,f6"
                                                      "&fields2=f51,f52,f53,f54,f55,f56")
                                           .arg(secid)
                                           .arg(Days)
                                           .arg(Adjustment == THistoryAdjustment::None ? 0 : 2));
    }

    THistoryAnswer Read(const QByteArray &Body, const TGatewaySymbol &Symbol, THistoryAdjustment) const override {
        const std::optional<QJsonObject> json = HistoryJson(Body);
        if (!json)
            return NoClosesAnswer(THistoryAnswer::TKind::Failed, QStringLiteral("应答不是日线 JSON"));
        const QJsonObject &top = *json;
        const QJsonValue data = top.value(QStringLiteral("data"));
        const QJsonArray klines = data.toObject().value(QStringLiteral("klines")).toArray();
        if (top.value(QStringLiteral("rc")).toInt() != 0 || !data.isObject() || klines.isEmpty()) {
            return NoClosesAnswer(THistoryAnswer::TKind::Unknown, QStringLiteral("没有这个代码的日线"));
        }
        const QJsonValue code = data.toObject().value(QStringLiteral("code"));
        if (!code.isUndefined() && code.toString() != Symbol.Code) {
            return NoClosesAnswer(THistoryAnswer::TKind::Failed,
                                  QStringLiteral("应答是另一个代码 %1 的日线").arg(code.toString()));
        }
        QList<TBarText> bars;
        for (const QJsonValue &kline : klines) {
            const QStringList fields = kline.toString().split(u','); // date, open, close, ...
            bars.append({fields.value(0), fields.value(2), kline.toString()});
        }
        return ClosesAnswer(bars);
    }

private:
    QString m_base;
};

} // namespace

std::unique_ptr<THistorySource> MakeEastmoneyHistory(const THistoryService &Service, const QString &BaseUrl) {
    return std::make_unique<TEastmoneyHistory>(Service, BaseUrl);
}
