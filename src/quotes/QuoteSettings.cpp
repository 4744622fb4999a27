// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/QuoteSettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <arpa/inet.h>

namespace {
const auto AppFolder = QStringLiteral("/velmora");

// Whether Host, as QUrl gives it (IPv4 in four decimal parts, IPv6 without brackets, a scope
// after "%"), is a loopback address: 127.0.0.0/8, ::1 or ::ffff:127.x.x.x. Read with libc, not
// Qt Network, which no program links at its start.
bool IsLoopbackAddress(const QString &Host) {
    const QByteArray address = Host.section(u'%', 0, 0).toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, address.constData(), &v4) == 1)
        return ntohl(v4.s_addr) >> 24 == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.constData(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    return false;
}

} // namespace

QString QuoteSettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + AppFolder +
           QStringLiteral("/velmora.ini");
}

QString QuoteServerSetting() {
    const QSettings settings(QuoteSettingsFilePath(), QSettings::IniFormat);
    const QString server = settings.value(QStringLiteral("QuoteServer")).toString().trimmed();
    return server.isEmpty() ? QString::fromLatin1(DefaultQuoteServer) : server;
}

QString AnswerFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + AppFolder +
           QStringLiteral("/kemo.htm");
}

bool IsQuoteServerAddress(const QString &Value) {
    const QUrl url(Value, QUrl::StrictMode);
    const QString scheme = url.scheme(); // lower case whatever was typed
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty() &&
           !url.authority().contains(u'@') && (url.path().isEmpty() || url.path() == u"/") &&
           !url.hasQuery() && !url.hasFragment();
}

bool IsLoopbackServer(const QString &QuoteServer) {
    const QString host = QUrl(QuoteServer).host();
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || IsLoopbackAddress(host);
}

int QuoteConnectionsSetting(const QString &QuoteServer) {
    const QSettings settings(QuoteSettingsFilePath(), QSettings::IniFormat);
    bool ok = false;
    const int value = settings.value(QStringLiteral("QuoteConnections")).toString().trimmed().toInt(&ok);
    if (ok && value >= 1 && value <= MaxQuoteConnections)
        return value;
    return IsLoopbackServer(QuoteServer) ? MaxQuoteConnections : 6;
}

QHash<QString, double> OptionLimitsSetting() {
    QSettings settings(QuoteSettingsFilePath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("OptionLimits"));
    QHash<QString, double> parameters;
    for (const QString &fund : settings.childKeys()) {
        bool ok = false;
        const double p = settings.value(fund).toString().trimmed().toDouble(&ok);
        if (ok && p > 0 && p <= 1)
            parameters.insert(fund.trimmed(), p);
    }
    return parameters;
}
