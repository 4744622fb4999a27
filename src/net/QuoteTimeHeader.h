// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>

#include <optional>

// The header of a quote server's price answer that gives the quote's own time as the service
// stated it, in ISO 8601 with Beijing's offset ("X-Quote-Time: 2027-01-01T15:00:03+08:00"): a
// close kept over a holiday has the close's time, however late it is fetched. Absent when the
// service gave no time that could be read. Clients that do not know it read the body as always.
inline constexpr char QuoteTimeHeader[] = "X-Quote-Time";

// The header's value for the moment At (valid), written by the gateway itself: never a
// service's own text.
QByteArray QuoteTimeHeaderValue(const QDateTime &At);
// The moment a header's value names; nothing for a value that is not of that form (an
// offset of its own is taken too) or no real date and time.
std::optional<QDateTime> ReadQuoteTimeHeader(const QByteArray &Value);
