// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/upstream/UpstreamRegistry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QCommandLineParser;

// Where velmora-quoted listens and which services it asks, in which order.
struct TGatewaySettings {
    QString Listen = QStringLiteral("127.0.0.1");
    int Port = 8765;
    QStringList Sources; // in the order tried; default: every quote service in the registry's order
    QHash<QString, QString> Urls; // base address by service name
    // The services asked for daily histories, in the order tried: those of Sources that keep
    // one; when Sources is not given, every one in the registry's order (Eastmoney first).
    QStringList HistorySources;
    QHash<QString, QString> HistoryUrls; // the daily history's base address by service name
    // Each upstream request's deadline, daily histories' included: a source that does not answer
    // by then is left for the next, well within the client's 10 s when every source takes its
    // full time.
    std::chrono::milliseconds SourceTimeout{3000};
    // The base address of the Hong Kong exchange's site, to which the full derivative-warrant
    // list's path is appended (THkexWarrantList).
    QString HkexUrl;
};

// $XDG_CONFIG_HOME/velmora/velmora.ini, the settings file the window and velmora-cli read too.
QString GatewaySettingsFilePath();

// Every setting of the gateway, in the order --help lists them: Port, Listen, Sources, each quote
// service's address and each daily history's in the registry's order, SourceTimeout, the
// Hong Kong warrant list's address.
QList<TGatewayOption> GatewayOptions(const TUpstreamRegistry &Registry = {});

// The values given, each either the command line's or the settings file's, by settings key
// ("Port", "TencentUrl"); a value absent is empty.
using TGatewayValues = QHash<QString, QString>;
// The [Gateway] group of the settings file at Path.
TGatewayValues ReadGatewayGroup(const QString &Path, const TUpstreamRegistry &Registry = {});
// Adds an option to Parser for each of GatewayOptions.
void AddGatewayOptions(QCommandLineParser &Parser, const TUpstreamRegistry &Registry = {});
// The values of those options that Parser (processed) found, trimmed.
TGatewayValues GatewayCommandLineValues(const QCommandLineParser &Parser, const TUpstreamRegistry &Registry = {});

// The settings from the values on the command line, each missing one from the file's group,
// each missing there too at its default. Sets Error and gives nothing for a value that is
// invalid: a port outside 1..65535, a listening address that is no IP address, an unknown or
// repeated service, a base address that is no http(s) address, a source timeout that is no
// number of seconds from 0.01 to 60.
std::optional<TGatewaySettings> ResolveGatewaySettings(const TGatewayValues &CommandLine,
                                                       const TGatewayValues &File, QString &Error,
                                                       const TUpstreamRegistry &Registry = {});

// The readers of the quote services and of the daily histories Settings names, in its orders.
std::vector<std::shared_ptr<const TUpstreamSource>> MakeQuoteSources(const TGatewaySettings &Settings,
                                                                     const TUpstreamRegistry &Registry = {});
std::vector<std::shared_ptr<const THistorySource>> MakeHistorySources(const TGatewaySettings &Settings,
                                                                      const TUpstreamRegistry &Registry = {});
