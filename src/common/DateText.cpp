// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DateText.h"

#include "common/FormatSettings.h"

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

// A date-time value taken apart into its calendar day and its time of day, as plain numbers:
// no QDateTime, whose local time would consult the time zone on every call.
struct TDayAndTime {
    QDate date;
    int msecs = 0; // since the day's midnight, rounded to the millisecond
};

// Nothing for an infinite or not-a-number value, or one too far from the epoch to be a date.
std::optional<TDayAndTime> Decode(TDateTime value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e8)
        return std::nullopt;
    double days = std::trunc(value);
    qint64 msecs = std::llround(std::fabs(value - days) * MsecsPerDay);
    if (msecs >= MsecsPerDay) { // a fraction that rounds up to the next midnight
        msecs -= MsecsPerDay;
        days += value < 0 ? -1 : 1;
    }
    return TDayAndTime{Epoch().addDays(static_cast<qint64>(days)), static_cast<int>(msecs)};
}

// Appends `value` in decimal, with leading zeros up to `width` digits.
void AppendNumber(QString &text, qint64 value, int width = 1) {
    char digits[24];
    int count = 0;
    quint64 rest = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[count++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        text += u'-';
    for (int pad = count; pad < width; ++pad)
        text += u'0';
    while (count > 0)
        text += QLatin1Char(digits[--count]);
}

// Reads `minDigits` to `maxDigits` ASCII digits of `text` from `pos` on; moves `pos` past them.
std::optional<int> ReadDigits(QStringView text, qsizetype &pos, int minDigits, int maxDigits) {
    int value = 0;
    int count = 0;
    while (pos < text.size() && count < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++count;
    }
    if (count < minDigits)
        return std::nullopt;
    return value;
}

bool Skip(QStringView text, qsizetype &pos, char16_t c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

// The list file's own form, "yyyy-M-d" with or without " H:mm:ss" (or " H:mm"), read without
// Qt's general date parser, which costs twenty times as much. Nothing when `text` has another
// shape (a negative year, for one): Qt's parser then reads it, as before. A text of this shape
// that names no valid date or time is no date, as Qt's parser finds too.
std::optional<std::optional<TDateTime>> ReadPlainDateTime(QStringView text) {
    qsizetype pos = 0;
    const std::optional<int> year = ReadDigits(text, pos, 4, 4);
    if (!year || !Skip(text, pos, u'-'))
        return std::nullopt;
    const std::optional<int> month = ReadDigits(text, pos, 1, 2);
    if (!month || !Skip(text, pos, u'-'))
        return std::nullopt;
    const std::optional<int> day = ReadDigits(text, pos, 1, 2);
    if (!day)
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (pos < text.size()) {
        if (!Skip(text, pos, u' '))
            return std::nullopt;
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
        const std::optional<int> h = ReadDigits(text, pos, 1, 2);
        if (!h || !Skip(text, pos, u':'))
            return std::nullopt;
        const std::optional<int> m = ReadDigits(text, pos, 1, 2);
        if (!m)
            return std::nullopt;
        std::optional<int> s = 0;
        if (Skip(text, pos, u':') && !(s = ReadDigits(text, pos, 1, 2)))
            return std::nullopt;
        if (pos != text.size())
            return std::nullopt;
        hour = *h;
        minute = *m;
        second = *s;
    }
    const QDate date(*year, *month, *day);
    if (!date.isValid() || !QTime::isValid(hour, minute, second))
        return std::optional<TDateTime>();
    return std::optional<TDateTime>(Encode(date, QTime(hour, minute, second)));
}

} // namespace

TDateTime ToDateTime(const QDateTime &moment) { return Encode(moment.date(), moment.time()); }

// An infinite or not-a-number value has no date: the result is invalid.
QDateTime FromDateTime(TDateTime value) {
    const std::optional<TDayAndTime> parts = Decode(value);
    if (!parts)
        return {};
    return QDateTime(parts->date, QTime::fromMSecsSinceStartOfDay(parts->msecs));
}

TDateTime Now() { return ToDateTime(QDateTime::currentDateTime()); }

// "yyyy-M-d" and "H:mm:ss" (FormatSettings), written digit by digit: the list file holds one
// date per warrant and Qt's format strings cost more than the rest of the attribute.
QString DateTimeToStr(TDateTime value) {
    const std::optional<TDayAndTime> parts = Decode(value);
    if (!parts)
        return QStringLiteral(" "); // as before: an empty date, the blank, an empty time
    int year = 0, month = 0, day = 0;
    parts->date.getDate(&year, &month, &day);
    QString text;
    text.reserve(20);
    AppendNumber(text, year, 4);
    text += u'-';
    AppendNumber(text, month);
    text += u'-';
    AppendNumber(text, day);
    if (parts->msecs != 0) {
        const int seconds = parts->msecs / 1000;
        text += u' ';
        AppendNumber(text, seconds / 3600);
        text += u':';
        AppendNumber(text, seconds / 60 % 60, 2);
        text += u':';
        AppendNumber(text, seconds % 60, 2);
    }
    return text;
}

std::optional<TDateTime> TryStrToDateTime(const QString &text) {
    const QString trimmed = text.trimmed();
    if (const std::optional<std::optional<TDateTime>> plain = ReadPlainDateTime(trimmed))
        return *plain;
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
