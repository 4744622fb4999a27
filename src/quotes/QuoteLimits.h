// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/FetchLimits.h"

// What ends one quote request early. Each limit reached fails the request.
using TQuoteLimits = TFetchLimits;
