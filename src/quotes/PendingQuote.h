// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/HttpFetch.h"

// One quote request on its way, from TQuoteClient::Send until TQuoteClient::Receive: its deadline
// runs from the moment it was sent, and its answer is collected whenever an event loop runs.
using TPendingQuote = THttpFetch;
