// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteResult.h"

#include <QString>

class TQuoteClient;

// Why a request of `Client` gave no price, as the status bar and a price cell's tooltip say it,
// naming the quote server: "无法访问行情服务器 http://127.0.0.1:8765（Connection refused）",
// "行情服务器返回 0", ... Empty for a request that succeeded.
QString QuoteFailureText(const TQuoteResult &Result, const TQuoteClient &Client);
