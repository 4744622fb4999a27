// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/server/GatewaySettings.h"

#include <QCommandLineParser>
#include <QHostAddress>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString PortKey = QStringLiteral("Port");
const QString ListenKey = QStringLiteral("Listen");
const QString SourcesKey = QStringLiteral("Sources");
const QString SourceTimeoutKey = QStringLiteral("SourceTimeout");

// The value of Key given on the command line, else in the file.
QString Given(const QString &Key, const TGatewayValues &CommandLine, const TGatewayValues &File) {
    const QString first = CommandLine.value(Key);
    return first.isEmpty() ? File.value(Key) : first;
}

// The base address Address is set to, else its default; nothing (and Error set, naming it What)
// for a value that is no http(s) address.
std::optional<QString> ResolveAddress(const TGatewayOption &Address, const QString &What,
                                      const TGatewayValues &CommandLine, const TGatewayValues &File, QString &Error) {
    const QString given = Given(Address.SettingsKey, CommandLine, File);
    const QString url = given.isEmpty() ? Address.Default : given;
    if (!IsUpstreamBaseUrl(url)) {
        Error = QStringLiteral("invalid %1 (http or https with a host expected): %2").arg(What, url);
        return std::nullopt;
    }
    return url;
}

} // namespace

QString GatewaySettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/velmora/velmora.ini");
}

QList<TGatewayOption> GatewayOptions(const TUpstreamRegistry &Registry) {
    const TGatewaySettings defaults;
    QList<TGatewayOption> options{
        {PortKey, QStringLiteral("port"), QStringLiteral("N"), QStringLiteral("The port to listen on"),
         QString::number(defaults.Port)},
        {ListenKey, QStringLiteral("listen"), QStringLiteral("ADDRESS"), QStringLiteral("The address to listen on"),
         defaults.Listen},
        {SourcesKey, QStringLiteral("sources"), QStringLiteral("LIST"), QStringLiteral("The services asked, in order"),
         UpstreamSourceNames(Registry.Quotes).join(u',')}};
    for (const TQuoteService &service : Registry.Quotes)
        options << service.Address;
    for (const THistoryService &service : Registry.Histories)
        options << service.Address;
    options << TGatewayOption{SourceTimeoutKey, QStringLiteral("source-timeout"), QStringLiteral("SECONDS"),
                              QStringLiteral("How long each service may take to answer before the next one is asked"),
                              QString::number(std::chrono::duration<double>(defaults.SourceTimeout).count())}
            << Registry.HkexList;
    return options;
}

TGatewayValues ReadGatewayGroup(const QString &Path, const TUpstreamRegistry &Registry) {
    QSettings settings(Path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Gateway"));
    TGatewayValues values;
    for (const TGatewayOption &option : GatewayOptions(Registry)) {
        // QSettings reads an unquoted list "tencent,sina" as a string list.
        const QVariant read = settings.value(option.SettingsKey);
        values.insert(option.SettingsKey, read.canConvert<QStringList>() && read.typeId() == QMetaType::QStringList
                                              ? read.toStringList().join(u',').trimmed()
                                              : read.toString().trimmed());
    }
    return values;
}

void AddGatewayOptions(QCommandLineParser &Parser, const TUpstreamRegistry &Registry) {
    for (const TGatewayOption &option : GatewayOptions(Registry))
        Parser.addOption(QCommandLineOption(option.Option, option.Help(), option.ValueName));
}

TGatewayValues GatewayCommandLineValues(const QCommandLineParser &Parser, const TUpstreamRegistry &Registry) {
    TGatewayValues values;
    for (const TGatewayOption &option : GatewayOptions(Registry))
        values.insert(option.SettingsKey, Parser.value(option.Option).trimmed());
    return values;
}

std::optional<TGatewaySettings> ResolveGatewaySettings(const TGatewayValues &CommandLine,
                                                       const TGatewayValues &File, QString &Error,
                                                       const TUpstreamRegistry &Registry) {
    TGatewaySettings settings;
    if (const QString port = Given(PortKey, CommandLine, File); !port.isEmpty()) {
        bool ok = false;
        settings.Port = port.toInt(&ok);
        if (!ok || settings.Port < 1 || settings.Port > 65535) {
            Error = QStringLiteral("invalid port: %1").arg(port);
            return std::nullopt;
        }
    }
    if (const QString listen = Given(ListenKey, CommandLine, File); !listen.isEmpty()) {
        if (QHostAddress(listen).isNull()) {
            Error = QStringLiteral("invalid listening address (an IP address is expected): %1").arg(listen);
            return std::nullopt;
        }
        settings.Listen = listen;
    }
    if (const QString timeout = Given(SourceTimeoutKey, CommandLine, File); !timeout.isEmpty()) {
        bool ok = false;
        const double seconds = timeout.toDouble(&ok);
        if (!ok || !(seconds >= 0.01 && seconds <= 60)) {
            Error = QStringLiteral("invalid source timeout (seconds from 0.01 to 60 expected): %1").arg(timeout);
            return std::nullopt;
        }
        settings.SourceTimeout = std::chrono::milliseconds(qRound64(seconds * 1000));
    }
    const QStringList known = UpstreamSourceNames(Registry.Quotes);
    const QString sources = Given(SourcesKey, CommandLine, File);
    for (const QString &name : sources.isEmpty() ? known : sources.split(u',')) {
        const QString trimmed = name.trimmed().toLower();
        if (!known.contains(trimmed) || settings.Sources.contains(trimmed)) {
            Error = QStringLiteral("unknown or repeated source: %1 (known: %2)").arg(name, known.join(u','));
            return std::nullopt;
        }
        settings.Sources << trimmed;
    }
    for (const TQuoteService &service : Registry.Quotes) {
        const std::optional<QString> url =
            ResolveAddress(service.Address, service.Name + QStringLiteral(" address"), CommandLine, File, Error);
        if (!url)
            return std::nullopt;
        settings.Urls.insert(service.Name, *url);
    }
    for (const THistoryService &service : Registry.Histories) {
        const std::optional<QString> url = ResolveAddress(
            service.Address, service.Name + QStringLiteral(" history address"), CommandLine, File, Error);
        if (!url)
            return std::nullopt;
        settings.HistoryUrls.insert(service.Name, *url);
    }
    const std::optional<QString> hkex =
        ResolveAddress(Registry.HkexList, QStringLiteral("HKEX address"), CommandLine, File, Error);
    if (!hkex)
        return std::nullopt;
    settings.HkexUrl = *hkex;
    const QStringList histories = HistorySourceNames(Registry.Histories);
    for (const QString &name : sources.isEmpty() ? histories : settings.Sources)
        if (histories.contains(name))
            settings.HistorySources << name;
    return settings;
}

std::vector<std::shared_ptr<const TUpstreamSource>> MakeQuoteSources(const TGatewaySettings &Settings,
                                                                     const TUpstreamRegistry &Registry) {
    std::vector<std::shared_ptr<const TUpstreamSource>> sources;
    for (const QString &name : Settings.Sources)
        sources.push_back(MakeUpstreamSource(name, Settings.Urls.value(name), Registry.Quotes));
    return sources;
}

std::vector<std::shared_ptr<const THistorySource>> MakeHistorySources(const TGatewaySettings &Settings,
                                                                      const TUpstreamRegistry &Registry) {
    std::vector<std::shared_ptr<const THistorySource>> sources;
    for (const QString &name : Settings.HistorySources)
        sources.push_back(MakeHistorySource(name, Settings.HistoryUrls.value(name), Registry.Histories));
    return sources;
}
