// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/upstream/QuoteMoment.h"

#include <QTimeZone>

namespace {

constexpr int MarketOffsetSeconds = 8 * 3600; // Beijing and Hong Kong, all year

} // namespace

std::optional<QDateTime> QuoteMoment(const QString &Date, const QString &DateFormat, const QString &Time,
                                     const QString &TimeFormat) {
    const QDate day = QDate::fromString(Date, DateFormat);
    const QTime time = QTime::fromString(Time, TimeFormat);
    // Qt reads "2024-1-5" by "yyyy-MM-dd" too: only the text written back alike is the form.
    if (!day.isValid() || !time.isValid() || day.toString(DateFormat) != Date || time.toString(TimeFormat) != Time)
        return std::nullopt;
    return QDateTime(day, time, QTimeZone(MarketOffsetSeconds)).toUTC();
}
