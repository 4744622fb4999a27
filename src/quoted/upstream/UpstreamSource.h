// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/upstream/GatewaySymbol.h"
#include "quoted/upstream/UpstreamAnswer.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>

#include <memory>

// One public quote service the gateway asks: how to ask it for a list of symbols in one request
// and how to read its answer. Each service's answer format is described where it is read.
class TUpstreamSource {
public:
    virtual ~TUpstreamSource() = default;

    // "tencent", "sina" or "eastmoney": the name in --sources, the log and the client's reasons.
    virtual QString Name() const = 0;
    // The GET asking for every symbol of Symbols at once.
    virtual QNetworkRequest Request(const QList<TGatewaySymbol> &Symbols) const = 0;
    // Reads a 2xx answer body. Never throws.
    virtual TUpstreamAnswer Read(const QByteArray &Body, const QList<TGatewaySymbol> &Symbols) const = 0;
    // How many symbols one request may carry.
    virtual int MaxSymbolsPerRequest() const { return 60; }
    // Whether the service is asked for exchange-traded fund options (TGatewaySymbol::IsOption);
    // one that is not passes them on to the next without asking.
    virtual bool CarriesOptions() const { return true; }
    // How many minutes the service's prices of Symbol lag the market, 0 for real time. Free Hong
    // Kong prices are commonly 15 minutes late; Eastmoney says so, Tencent and Sina say nothing
    // either way, so every service's Hong Kong prices are taken as delayed.
    virtual int DelayMinutes(const TGatewaySymbol &Symbol) const { return Symbol.IsHongKong() ? HongKongDelayMinutes : 0; }

    static constexpr int HongKongDelayMinutes = 15;
};

// The services known, in the default order tried.
QStringList UpstreamSourceNames();
// The default base address of a service ("https://qt.gtimg.cn").
QString DefaultUpstreamUrl(const QString &Name);
// Whether Value can be a service's base address: http or https with a host, an optional port
// and an optional path prefix; no user info, query or fragment.
bool IsUpstreamBaseUrl(const QString &Value);
// The service named Name with its base address BaseUrl (a trailing "/" dropped); null for an
// unknown name.
std::unique_ptr<TUpstreamSource> MakeUpstreamSource(const QString &Name, const QString &BaseUrl);

// Helpers for the services.
// A request for BaseUrl + PathAndQuery with the headers every service gets.
QNetworkRequest UpstreamRequest(const QString &BaseUrl, const QString &PathAndQuery);
// The symbols as the text services name them, comma-separated: "sh600019,sz000898".
QString PrefixedSymbolList(const QList<TGatewaySymbol> &Symbols);
// Eastmoney's name of a security, market number and code: 1.600019 (Shanghai), 0.000898
// (Shenzhen), 10.10008123 and 12.90005043 (options), 116.12345 (Hong Kong), 100.HSI (its indices).
QString EastmoneySecid(const TGatewaySymbol &Symbol);
// Strictly decoded GB18030 (a superset of GBK) text; nothing when the bytes are no such text.
std::optional<QString> DecodeGbk(const QByteArray &Body);

std::unique_ptr<TUpstreamSource> MakeTencentSource(const QString &BaseUrl);
std::unique_ptr<TUpstreamSource> MakeSinaSource(const QString &BaseUrl);
std::unique_ptr<TUpstreamSource> MakeEastmoneySource(const QString &BaseUrl);
