// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The network module's entry point (velmora-network): Qt Network behind one C function that the
// quotes layer loads with its first request (quotes/HttpNetwork.h).

class THttpNetwork;

inline constexpr char NetworkModuleName[] = "velmora-network";
inline constexpr char NewHttpNetworkSymbol[] = "velmora_new_http_network";

// A new network that the caller owns. REQUIRES: a QCoreApplication exists; used from its thread.
using TNewHttpNetwork = THttpNetwork *(*)();
