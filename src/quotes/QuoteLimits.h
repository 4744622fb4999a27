// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/BoundedFetch.h"

// What ends one quote request early. Each limit reached fails the request.
using TQuoteLimits = TFetchLimits;
