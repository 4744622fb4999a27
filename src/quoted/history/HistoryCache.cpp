// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/history/HistoryCache.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimeZone>

namespace {

// Beijing and Hong Kong time.
const QTimeZone &MarketZone() {
    static const QTimeZone zone(8 * 3600);
    return zone;
}

QTime CloseTime(const QString &market) {
    return market == u"hk" ? QTime(16, 0) : QTime(15, 0);
}

bool IsWeekend(const QDate &day) {
    return day.dayOfWeek() >= Qt::Saturday;
}

} // namespace

QDateTime NextMarketClose(const QString &Market, const QDateTime &Moment) {
    const QDateTime local = Moment.toTimeZone(MarketZone());
    QDate day = local.date();
    if (local.time() >= CloseTime(Market))
        day = day.addDays(1);
    while (IsWeekend(day))
        day = day.addDays(1);
    return QDateTime(day, CloseTime(Market), MarketZone()).toUTC();
}

void DropUnfinishedDay(const QString &Market, const QDateTime &Now, std::vector<TDailyClose> &Closes) {
    const QDateTime local = Now.toTimeZone(MarketZone());
    if (!Closes.empty() && Closes.back().Date == local.date() && local.time() < CloseTime(Market))
        Closes.pop_back();
}

THistoryCache::THistoryCache(QString Folder) : m_folder(std::move(Folder)) {}

QString THistoryCache::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/velmora/history");
}

QString THistoryCache::FilePath(const QString &Symbol) const {
    // The gateway's symbols are letters, digits and one dot: a plain file name.
    return m_folder + u'/' + Symbol + QStringLiteral(".json");
}

std::optional<THistoryCache::TEntry> THistoryCache::Read(const QString &Symbol, int Days,
                                                         const QDateTime &Now) const {
    QFile file(FilePath(Symbol));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    TEntry entry;
    entry.Source = object.value(QStringLiteral("source")).toString();
    entry.Asked = object.value(QStringLiteral("asked")).toInt();
    entry.ValidUntil = QDateTime::fromString(object.value(QStringLiteral("validUntil")).toString(), Qt::ISODate);
    if (!entry.ValidUntil.isValid() || Now >= entry.ValidUntil || entry.Asked < Days)
        return std::nullopt;
    for (const QJsonValue &close : object.value(QStringLiteral("closes")).toArray()) {
        const QJsonArray pair = close.toArray();
        const QDate date = QDate::fromString(pair[0].toString(), Qt::ISODate);
        if (!date.isValid() || !(pair[1].toDouble() > 0))
            return std::nullopt;
        entry.Closes.push_back({date, pair[1].toDouble()});
    }
    if (qsizetype(entry.Closes.size()) > Days)
        entry.Closes.erase(entry.Closes.begin(), entry.Closes.end() - Days);
    return entry;
}

QString THistoryCache::Write(const QString &Symbol, const TEntry &Entry) const {
    if (!QDir(m_folder).exists() && !QDir().mkpath(m_folder))
        return QStringLiteral("无法创建目录 %1").arg(m_folder);
    QJsonArray closes;
    for (const TDailyClose &close : Entry.Closes)
        closes.append(QJsonArray{close.Date.toString(Qt::ISODate), close.Close});
    const QJsonObject object{{QStringLiteral("source"), Entry.Source},
                             {QStringLiteral("asked"), Entry.Asked},
                             {QStringLiteral("validUntil"), Entry.ValidUntil.toUTC().toString(Qt::ISODate)},
                             {QStringLiteral("closes"), closes}};
    QSaveFile file(FilePath(Symbol));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) < 0 ||
        !file.commit())
        return QStringLiteral("%1：%2").arg(file.fileName(), file.errorString());
    return {};
}
