// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/upstream/GatewayOption.h"
#include "quoted/upstream/GatewaySymbol.h"
#include "quoted/upstream/UpstreamAnswer.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>

#include <memory>

class TUpstreamSource;

// A row of the registry of quote services: everything the gateway's settings, its --help and its
// failover know of a service (a test holds the manual page to the rows). A new service is one
// row and its reader.
struct TQuoteService {
    QString Name;           // "tencent": the name in --sources, the log and the client's reasons
    TGatewayOption Address; // the setting of its base address
    QList<TSymbolKind> Kinds; // the kinds it is asked for; it passes the others on without asking
    // Its reader, asking BaseUrl (without a trailing "/").
    std::unique_ptr<TUpstreamSource> (*Make)(const TQuoteService &Service, const QString &BaseUrl);
};

// The quote services known, in the default order tried.
const QList<TQuoteService> &QuoteServices();

// One public quote service the gateway asks: how to ask it for a list of symbols in one request
// and how to read its answer. Each service's answer format is described where it is read.
class TUpstreamSource {
public:
    explicit TUpstreamSource(const TQuoteService &Service) : m_name(Service.Name), m_kinds(Service.Kinds) {}
    virtual ~TUpstreamSource() = default;

    // The service's name in the registry.
    QString Name() const { return m_name; }
    // Whether the service is asked for symbols of Kind; one that is not passes them on to the
    // next without asking.
    bool Serves(TSymbolKind Kind) const { return m_kinds.contains(Kind); }
    // The GET asking for every symbol of Symbols at once.
    virtual QNetworkRequest Request(const QList<TGatewaySymbol> &Symbols) const = 0;
    // Reads a 2xx answer body. Never throws.
    virtual TUpstreamAnswer Read(const QByteArray &Body, const QList<TGatewaySymbol> &Symbols) const = 0;
    // How many symbols one request may carry.
    virtual int MaxSymbolsPerRequest() const { return 60; }
    // How many minutes the service's prices of Symbol lag the market, 0 for real time. Free Hong
    // Kong prices are commonly 15 minutes late; Eastmoney says so, Tencent and Sina say nothing
    // either way, so every service's Hong Kong prices are taken as delayed.
    virtual int DelayMinutes(const TGatewaySymbol &Symbol) const {
        return Symbol.Kind == TSymbolKind::HongKong ? HongKongDelayMinutes : 0;
    }

    static constexpr int HongKongDelayMinutes = 15;

private:
    QString m_name;
    QList<TSymbolKind> m_kinds;
};

// The names of Services, in their order.
QStringList UpstreamSourceNames(const QList<TQuoteService> &Services = QuoteServices());
// Whether Value can be a service's base address: http or https with a host, an optional port
// and an optional path prefix; no user info, query or fragment.
bool IsUpstreamBaseUrl(const QString &Value);
// The service of Services named Name with its base address BaseUrl (a trailing "/" dropped);
// null for an unknown name.
std::unique_ptr<TUpstreamSource> MakeUpstreamSource(const QString &Name, const QString &BaseUrl,
                                                    const QList<TQuoteService> &Services = QuoteServices());

// Helpers for the services.
// A request for BaseUrl + PathAndQuery with the headers every service gets.
QNetworkRequest UpstreamRequest(const QString &BaseUrl, const QString &PathAndQuery);
// Eastmoney's name of a security, market number and code: 1.600019 (Shanghai), 0.000898
// (Shenzhen), 10.10008123 and 12.90005043 (options), 116.12345 (Hong Kong), 100.HSI (its indices).
QString EastmoneySecid(const TGatewaySymbol &Symbol);
// Strictly decoded GB18030 (a superset of GBK) text; nothing when the bytes are no such text.
std::optional<QString> DecodeGbk(const QByteArray &Body);

std::unique_ptr<TUpstreamSource> MakeTencentSource(const TQuoteService &Service, const QString &BaseUrl);
std::unique_ptr<TUpstreamSource> MakeSinaSource(const TQuoteService &Service, const QString &BaseUrl);
std::unique_ptr<TUpstreamSource> MakeEastmoneySource(const TQuoteService &Service, const QString &BaseUrl);
