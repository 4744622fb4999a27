// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/upstream/GatewaySymbol.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>

#include <optional>

// The contract numbers of one fund's options of one expiry month, as Sina's lists give them.
struct TOptionChainCodes {
    std::optional<QString> Failure; // the answer could not be read: why
    QStringList Calls, Puts;        // in the list's order
};

// Sina's lists of the options of a fund and month: the only public service found to give them.
//
// Request: GET <base>/list=OP_UP_5100502612,OP_DOWN_5100502612 (the fund's code, then the
// month YYMM; UP the calls, DOWN the puts), Referer Sina's stock-quote pages. Answer, GBK text:
//
//     var hq_str_OP_UP_5100502612="CON_OP_10010555,CON_OP_10010556,";
//     var hq_str_OP_DOWN_5100502612="CON_OP_10010565,CON_OP_10010566,";
//
// a comma-separated list with a trailing comma, empty when the fund has no contracts of that
// month (or is no option's fund). Expired contracts leave the lists.
class TSinaOptionChain {
public:
    // BaseUrl: Sina's quote text service, as TUpstreamSource's (a trailing "/" dropped).
    explicit TSinaOptionChain(QString BaseUrl);

    // Month: YYMM.
    QNetworkRequest Request(const TGatewaySymbol &Fund, const QString &Month) const;
    // The lists of every month of Months (YYMM each) in one request:
    // /list=OP_UP_5100502612,OP_DOWN_5100502612,OP_UP_5100502701,...
    QNetworkRequest Request(const TGatewaySymbol &Fund, const QStringList &Months) const;
    // Reads Month's lists from a 2xx answer to a request holding them. Each entry must be
    // CON_OP_ and the number of an option of the fund's exchange; anything else fails the whole
    // answer. Never throws.
    TOptionChainCodes Read(const QByteArray &Body, const TGatewaySymbol &Fund, const QString &Month) const;

private:
    QString m_base;
};
