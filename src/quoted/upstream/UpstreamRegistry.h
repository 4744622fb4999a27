// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/history/HistorySource.h"
#include "quoted/upstream/GatewayOption.h"
#include "quoted/upstream/UpstreamSource.h"

#include <QList>

// The setting of the Hong Kong exchange's base address, to which the full derivative-warrant
// list's path is appended (THkexWarrantList).
TGatewayOption HkexListAddress();

// Every upstream whose address the gateway is told, from which its settings, its --help and its
// failover orders are made: the quote services in their default order, the daily histories' in
// theirs, and the Hong Kong exchange's warrant list. Default-constructed, the services known.
struct TUpstreamRegistry {
    QList<TQuoteService> Quotes = QuoteServices();
    QList<THistoryService> Histories = HistoryServices();
    TGatewayOption HkexList = HkexListAddress();
};
