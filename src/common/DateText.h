// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The platform's date-time value: days since 30 December 1899, the fraction the time of day.
using TDateTime = double;

TDateTime ToDateTime(const QDateTime &moment);
QDateTime FromDateTime(TDateTime value);
TDateTime Now();

// The list file's date text: "yyyy-M-d", followed by " H:mm:ss" when the time is not midnight.
QString DateTimeToStr(TDateTime value);

// Reads "yyyy-M-d" with or without " H:mm:ss"; nothing when the text is no such date.
std::optional<TDateTime> TryStrToDateTime(const QString &text);
