// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/hongkong/HkexWarrantFile.h"

// Reads the exchange's full list of callable bull/bear contracts (cbbcFullList.csv), in the frame
// of its warrant list (HkexTabFile.h), its columns found by their header's name: CBBC Code, UL,
// Bull/Bear ("Bull" or "Bear", padded), CBBC Category ("N" or "R"), Maturity (DD-MM-YYYY),
// Strike Level, Call Level and Entitlement Ratio^ (numbers with thousands separators). Each
// contract is a THkexWarrant whose Call is a bull, with its CallLevel and Category. A row without
// a 5-digit code or missing any of these terms is left out (the footnotes); a file that is no
// UTF-16 text with a byte-order mark, has no header with these columns or not one contract is a
// failure.
THkexWarrantFile ReadHkexCbbcFile(const QByteArray &Bytes);
