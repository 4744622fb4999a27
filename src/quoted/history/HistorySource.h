// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/DailyClose.h"
#include "quoted/upstream/GatewayOption.h"
#include "quoted/upstream/GatewaySymbol.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// Which closes a daily history gives: backward-adjusted (后复权: old bars never change when a
// dividend or split comes; right for returns and volatility), or unadjusted (不复权: the prices
// traded that day; right for an exercise value, which is settled at them).
enum class THistoryAdjustment { Backward, None };

// The adjustment's name in the gateway's form and answer: "hfq", "none".
QString AdjustmentName(THistoryAdjustment Adjustment);

// What one daily-history answer says about the security asked.
struct THistoryAnswer {
    enum class TKind {
        Closes,  // Closes holds the closes of the adjustment asked, oldest first, one per trading day
        Unknown, // the service has no history for it (an unknown code, or none at all)
        Failed,  // the answer is unusable (no JSON, bars of another adjustment, a malformed bar)
    };
    TKind Kind = TKind::Failed;
    std::vector<TDailyClose> Closes;
    QString Reason; // for Unknown and Failed: why, for the log and the client
};

class THistorySource;

// A row of the registry of daily-history services; a new one is one row and its reader.
struct THistoryService {
    QString Name;           // "eastmoney": the service's name in --sources, the log and the client's reasons
    TGatewayOption Address; // the setting of its daily history's base address
    // Its reader, asking BaseUrl (without a trailing "/").
    std::unique_ptr<THistorySource> (*Make)(const THistoryService &Service, const QString &BaseUrl);
};

// The services with a daily history, in the default order tried.
const QList<THistoryService> &HistoryServices();

// One public service's daily history: how to ask it for the last days of one security, of
// either adjustment, and how to read its answer. Each format is described where it is read.
class THistorySource {
public:
    explicit THistorySource(const THistoryService &Service) : m_name(Service.Name) {}
    virtual ~THistorySource() = default;

    // The service's name in the registry.
    QString Name() const { return m_name; }
    // The GET asking for the last Days daily bars of Symbol.
    virtual QNetworkRequest Request(const TGatewaySymbol &Symbol, int Days,
                                    THistoryAdjustment Adjustment = THistoryAdjustment::Backward) const = 0;
    // Reads a 2xx answer body to a request of Adjustment. Never throws.
    virtual THistoryAnswer Read(const QByteArray &Body, const TGatewaySymbol &Symbol,
                                THistoryAdjustment Adjustment = THistoryAdjustment::Backward) const = 0;

private:
    QString m_name;
};

// The names of Services, in their order.
QStringList HistorySourceNames(const QList<THistoryService> &Services = HistoryServices());
// The service of Services named Name with its history's base address BaseUrl (a trailing "/"
// dropped); null for a service without a daily history.
std::unique_ptr<THistorySource> MakeHistorySource(const QString &Name, const QString &BaseUrl,
                                                  const QList<THistoryService> &Services = HistoryServices());

// Helpers for the readers.
// The bar's date from "YYYY-MM-DD" and its close from a positive number's text, appended to
// Closes when it is later than the last one; false for anything else.
bool AppendDailyClose(const QString &Date, const QString &Close, std::vector<TDailyClose> &Closes);
// One bar as a reader found it: the texts of its date and close (empty where the bar lacks them)
// and the bar itself, for a reason.
struct TBarText {
    QString Date;
    QString Close;
    QString Bar;
};
// The answer of Bars, oldest first: their closes, or a failure naming the first bar that gives
// none (AppendDailyClose).
THistoryAnswer ClosesAnswer(const QList<TBarText> &Bars);
// An answer of Kind Unknown or Failed, saying why.
THistoryAnswer NoClosesAnswer(THistoryAnswer::TKind Kind, const QString &Reason);
// The JSON object of an answer body; nothing for a body that is none.
std::optional<QJsonObject> HistoryJson(const QByteArray &Body);

std::unique_ptr<THistorySource> MakeEastmoneyHistory(const THistoryService &Service, const QString &BaseUrl);
std::unique_ptr<THistorySource> MakeTencentHistory(const THistoryService &Service, const QString &BaseUrl);
