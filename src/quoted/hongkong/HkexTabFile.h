// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>

// The frame the exchange's full lists share (dwFullList.csv, cbbcFullList.csv): UTF-16 text with
// a byte-order mark, tab-separated, CR LF lines; a line "Updated: ..." first, then a header
// line, one row per product and a few footnote lines. Columns are found by their header's name,
// compared without case, blanks, marks or a note in brackets ("Entitlement Ratio^" reads as
// "entitlementratio", "Maturity (D-M-Y)" as "maturity"), since their order is not fixed.

// Reads Bytes: finds the first line whose fields hold every one of Names (as normalized above),
// then gives Row each later line's fields in the order of Names, untrimmed (a line with fewer
// fields is passed over). Returns what failed: "文件不是带字节序标记的 UTF-16 文本", or
// NoHeader when no line holds the names.
std::optional<QString> ReadHkexRows(const QByteArray &Bytes, std::span<const char *const> Names,
                                    const QString &NoHeader, const std::function<void(const QStringList &)> &Row);

// A number above 0, thousands separators allowed ("21,800.00"); nothing for "-", "N/A" and the like.
std::optional<double> HkexPositiveNumber(QString Text);

// An underlying's code as the list gives it: a stock's zero-padded to 5 digits ("700" ->
// "00700"), an index's name ("HSI") as it is; empty for anything else.
QString HkexUnderlyingCode(const QString &Text);
