// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/server/GatewaySettings.h"

#include "quoted/history/HistorySource.h"
#include "quoted/upstream/UpstreamSource.h"

#include <QHostAddress>
#include <QSettings>
#include <QStandardPaths>

QString GatewaySettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/velmora/velmora.ini");
}

TGatewayValues ReadGatewayGroup(const QString &Path) {
    QSettings settings(Path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Gateway"));
    const auto value = [&](const char *key) {
        // QSettings reads an unquoted list "tencent,sina" as a string list.
        const QVariant read = settings.value(QString::fromLatin1(key));
        return read.canConvert<QStringList>() && read.typeId() == QMetaType::QStringList
                   ? read.toStringList().join(u',').trimmed()
                   : read.toString().trimmed();
    };
    return {value("Port"),       value("Listen"),       value("Sources"),
            value("TencentUrl"), value("SinaUrl"),      value("EastmoneyUrl"),
            value("EastmoneyHistoryUrl"), value("TencentHistoryUrl"), value("SourceTimeout"),
            value("HkexUrl")};
}

std::optional<TGatewaySettings> ResolveGatewaySettings(const TGatewayValues &CommandLine,
                                                       const TGatewayValues &File, QString &Error) {
    const auto pick = [](const QString &first, const QString &second) {
        return first.isEmpty() ? second : first;
    };
    TGatewaySettings settings;
    if (const QString port = pick(CommandLine.Port, File.Port); !port.isEmpty()) {
        bool ok = false;
        settings.Port = port.toInt(&ok);
        if (!ok || settings.Port < 1 || settings.Port > 65535) {
            Error = QStringLiteral("invalid port: %1").arg(port);
            return std::nullopt;
        }
    }
    if (const QString listen = pick(CommandLine.Listen, File.Listen); !listen.isEmpty()) {
        if (QHostAddress(listen).isNull()) {
            Error = QStringLiteral("invalid listening address (an IP address is expected): %1").arg(listen);
            return std::nullopt;
        }
        settings.Listen = listen;
    }
    if (const QString timeout = pick(CommandLine.SourceTimeout, File.SourceTimeout); !timeout.isEmpty()) {
        bool ok = false;
        const double seconds = timeout.toDouble(&ok);
        if (!ok || !(seconds >= 0.01 && seconds <= 60)) {
            Error = QStringLiteral("invalid source timeout (seconds from 0.01 to 60 expected): %1").arg(timeout);
            return std::nullopt;
        }
        settings.SourceTimeout = std::chrono::milliseconds(qRound64(seconds * 1000));
    }
    const QString sources = pick(CommandLine.Sources, File.Sources);
    for (const QString &name : sources.isEmpty() ? UpstreamSourceNames() : sources.split(u',')) {
        const QString trimmed = name.trimmed().toLower();
        if (!UpstreamSourceNames().contains(trimmed) || settings.Sources.contains(trimmed)) {
            Error = QStringLiteral("unknown or repeated source: %1 (known: %2)")
                        .arg(name, UpstreamSourceNames().join(u','));
            return std::nullopt;
        }
        settings.Sources << trimmed;
    }
    const QHash<QString, QString> urls{
        {QStringLiteral("tencent"), pick(CommandLine.TencentUrl, File.TencentUrl)},
        {QStringLiteral("sina"), pick(CommandLine.SinaUrl, File.SinaUrl)},
        {QStringLiteral("eastmoney"), pick(CommandLine.EastmoneyUrl, File.EastmoneyUrl)}};
    for (const QString &name : UpstreamSourceNames()) {
        const QString url = urls.value(name).isEmpty() ? DefaultUpstreamUrl(name) : urls.value(name);
        if (!IsUpstreamBaseUrl(url)) {
            Error = QStringLiteral("invalid %1 address (http or https with a host expected): %2").arg(name, url);
            return std::nullopt;
        }
        settings.Urls.insert(name, url);
    }
    const QHash<QString, QString> historyUrls{
        {QStringLiteral("eastmoney"), pick(CommandLine.EastmoneyHistoryUrl, File.EastmoneyHistoryUrl)},
        {QStringLiteral("tencent"), pick(CommandLine.TencentHistoryUrl, File.TencentHistoryUrl)}};
    for (const QString &name : HistorySourceNames()) {
        const QString url = historyUrls.value(name).isEmpty() ? DefaultHistoryUrl(name) : historyUrls.value(name);
        if (!IsUpstreamBaseUrl(url)) {
            Error = QStringLiteral("invalid %1 history address (http or https with a host expected): %2").arg(name, url);
            return std::nullopt;
        }
        settings.HistoryUrls.insert(name, url);
    }
    if (const QString hkex = pick(CommandLine.HkexUrl, File.HkexUrl); !hkex.isEmpty()) {
        if (!IsUpstreamBaseUrl(hkex)) {
            Error = QStringLiteral("invalid HKEX address (http or https with a host expected): %1").arg(hkex);
            return std::nullopt;
        }
        settings.HkexUrl = hkex;
    }
    for (const QString &name : sources.isEmpty() ? HistorySourceNames() : settings.Sources)
        if (HistorySourceNames().contains(name))
            settings.HistorySources << name;
    return settings;
}
