#include "DateText.h"

#include "FormatSettings.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace {

constexpr qint64 MsecsPerDay = 24 * 60 * 60 * 1000;

QDate Epoch() { return QDate(1899, 12, 30); }

// The fraction is the time of day whatever the sign of the day count: -1.25 is 29 December
// 1899, 06:00. Date and time are taken as they stand, never shifted between time zones.
TDateTime Encode(QDate date, QTime time) {
    const qint64 days = Epoch().daysTo(date);
    const double fraction = double(time.msecsSinceStartOfDay()) / MsecsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

} // namespace

TDateTime ToDateTime(const QDateTime &moment) { return Encode(moment.date(), moment.time()); }

// An infinite or not-a-number value has no date: the result is invalid.
QDateTime FromDateTime(TDateTime value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e8)
        return {};
    double days = std::trunc(value);
    qint64 msecs = std::llround(std::fabs(value - days) * MsecsPerDay);
    if (msecs >= MsecsPerDay) { // a fraction that rounds up to the next midnight
        msecs -= MsecsPerDay;
        days += value < 0 ? -1 : 1;
    }
    return QDateTime(Epoch().addDays(static_cast<qint64>(days)),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

TDateTime Now() { return ToDateTime(QDateTime::currentDateTime()); }

QString DateTimeToStr(TDateTime value) {
    const QDateTime moment = FromDateTime(value);
    QString text = moment.date().toString(QString::fromLatin1(FormatSettings::ShortDateFormat));
    if (moment.time() != QTime(0, 0))
        text += u' ' + moment.time().toString(QString::fromLatin1(FormatSettings::LongTimeFormat));
    return text;
}

std::optional<TDateTime> TryStrToDateTime(const QString &text) {
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    const QDate date = QDate::fromString(trimmed.left(blank),
                                         QString::fromLatin1(FormatSettings::ShortDateFormat));
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (blank >= 0) {
        const QString timeText = trimmed.mid(blank + 1).trimmed();
        time = QTime::fromString(timeText, QStringLiteral("H:m:s"));
        if (!time.isValid())
            time = QTime::fromString(timeText, QStringLiteral("H:m"));
        if (!time.isValid())
            return std::nullopt;
    }
    return Encode(date, time);
}
