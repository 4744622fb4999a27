// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The moment a service's answer gives as a quote's time, from its date and its time of day, each
// read exactly by its Qt format ("yyyy-MM-dd", "HH:mm:ss") in the market's own time: Beijing's,
// or Hong Kong's, the same UTC+8 without summer time. Held in UTC. Nothing when either text is
// not a real date or time written in that form: a time that cannot be read is never guessed.
std::optional<QDateTime> QuoteMoment(const QString &Date, const QString &DateFormat, const QString &Time,
                                     const QString &TimeFormat);
