// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/DailyClose.h"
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

// What one daily-history answer says about the security asked.
struct THistoryAnswer {
    enum class TKind {
        Closes,  // Closes holds the backward-adjusted closes, oldest first, one per trading day
        Unknown, // the service has no history for it (an unknown code, or none at all)
        Failed,  // the answer is unusable (no JSON, unadjusted bars, a malformed bar)
    };
    TKind Kind = TKind::Failed;
    std::vector<TDailyClose> Closes;
    QString Reason; // for Unknown and Failed: why, for the log and the client
};

// One public service's daily history: how to ask it for the last days of one security,
// backward-adjusted (后复权: old bars never change when a dividend or split comes), and how to
// read its answer. Each format is described where it is read.
class THistorySource {
public:
    virtual ~THistorySource() = default;

    // "eastmoney" or "tencent": the name in --sources, the log and the client's reasons.
    virtual QString Name() const = 0;
    // The GET asking for the last Days daily bars of Symbol.
    virtual QNetworkRequest Request(const TGatewaySymbol &Symbol, int Days) const = 0;
    // Reads a 2xx answer body. Never throws.
    virtual THistoryAnswer Read(const QByteArray &Body, const TGatewaySymbol &Symbol) const = 0;
};

// The services with a daily history, in the default order tried.
QStringList HistorySourceNames();
// The default base address of a service's daily history ("https://push2his.eastmoney.com").
QString DefaultHistoryUrl(const QString &Name);
// The service named Name with its history's base address BaseUrl (a trailing "/" dropped); null
// for a service without a daily history.
std::unique_ptr<THistorySource> MakeHistorySource(const QString &Name, const QString &BaseUrl);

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

std::unique_ptr<THistorySource> MakeEastmoneyHistory(const QString &BaseUrl);
std::unique_ptr<THistorySource> MakeTencentHistory(const QString &BaseUrl);
