#include "ListValueText.h"

#include "NumberText.h"

#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the run of digits at `text`.
int Digits(const char *text) {
    int n = 0;
    while (IsDigit(text[n]))
        ++n;
    return n;
}

qint64 Value(const char *digits, int count) {
    qint64 value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (digits[i] - '0');
    return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The days of `month` (1..12) in the Gregorian `year`.
int DaysInMonth(int year, int month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

// The Julian day of a valid Gregorian date of a year after 0, as QDate::toJulianDay gives it.
qint64 JulianDay(int year, int month, int day) {
    const int a = (14 - month) / 12;
    const qint64 y = qint64(year) + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// The Julian day of 1899-12-30, day 0 of TDateTime.
constexpr qint64 EpochJulianDay = 2415019;

bool IsContinuation(uchar c) { return (c & 0xC0) == 0x80; }

// What DecodeUtf8 gives for a text that is not well-formed (an invalid, overlong or truncated
// sequence, a surrogate), which only Qt reads as it does, and for one that does not fit.
constexpr qsizetype NotWellFormed = -1;
constexpr qsizetype NoRoom = -2;

// Decodes the UTF-8 `text` into `out`, which holds `capacity` UTF-16 units, and gives the number
// of units written, NotWellFormed or NoRoom. A byte is looked at only when the one before it
// belongs to the sequence, so the read stops at the terminating NUL. No sequence gives more units
// than it has bytes, so a capacity of the text's size in bytes always suffices.
qsizetype DecodeUtf8(const char *text, char16_t *out, qsizetype capacity) {
    const auto *p = reinterpret_cast<const uchar *>(text);
    qsizetype length = 0;
    for (; *p != 0; ++length) {
        if (length == capacity)
            return NoRoom;
        const uchar c = *p;
        if (c < 0x80) {
            out[length] = c;
            p += 1;
        } else if (c >= 0xC2 && c <= 0xDF && IsContinuation(p[1])) {
            out[length] = char16_t((c & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF && IsContinuation(p[1]) && IsContinuation(p[2]) &&
                   !(c == 0xE0 && p[1] < 0xA0) && !(c == 0xED && p[1] >= 0xA0)) {
            out[length] = char16_t((c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4 && IsContinuation(p[1]) && IsContinuation(p[2]) &&
                   IsContinuation(p[3]) && !(c == 0xF0 && p[1] < 0x90) &&
                   !(c == 0xF4 && p[1] >= 0x90)) {
            if (length + 2 > capacity)
                return NoRoom;
            const char32_t u = (char32_t(c & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
                                char32_t(p[2] & 0x3F) << 6 | char32_t(p[3] & 0x3F)) -
                               0x10000;
            out[length++] = char16_t(0xD800 + (u >> 10));
            out[length] = char16_t(0xDC00 + (u & 0x3FF));
            p += 4;
        } else {
            return NotWellFormed;
        }
    }
    return length;
}

} // namespace

std::optional<double> ReadListNumber(const char *text) {
    // Digits with an optional fraction, 15 digits at most, such as the store writes. Their
    // digits as a whole number and the power of ten below them are exact doubles, so one
    // division gives the correctly rounded value, as the number syntax does for the same text.
    static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int MaxDigits = 15;
    qint64 digits = 0;
    int count = 0;
    const char *p = text;
    for (; IsDigit(*p) && count <= MaxDigits; ++p, ++count)
        digits = digits * 10 + (*p - '0');
    const int whole = count;
    if (whole > 0 && *p == '.' && IsDigit(p[1]))
        for (++p; IsDigit(*p) && count <= MaxDigits; ++p, ++count)
            digits = digits * 10 + (*p - '0');
    if (whole > 0 && count <= MaxDigits && *p == '\0')
        return double(digits) / PowersOfTen[count - whole];
    return TryStrToFloat(QString::fromUtf8(text));
}

std::optional<int> ReadListInteger(const char *text) {
    const int digits = Digits(text);
    if (digits > 0 && digits <= 9 && text[digits] == '\0')
        return int(Value(text, digits));
    return TryStrToInt(QString::fromUtf8(text));
}

std::optional<TDateTime> ReadListDate(const char *text) {
    // "yyyy-M-d" alone: the date at midnight.
    const int year = Digits(text);
    if (year == 4 && text[4] == '-') {
        const char *monthText = text + 5;
        const int month = Digits(monthText);
        if ((month == 1 || month == 2) && monthText[month] == '-') {
            const char *dayText = monthText + month + 1;
            const int day = Digits(dayText);
            if ((day == 1 || day == 2) && dayText[day] == '\0') {
                const int y = int(Value(text, 4));
                const int m = int(Value(monthText, month));
                const int d = int(Value(dayText, day));
                // There is no year 0, as for QDate.
                if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))
                    return std::nullopt;
                return TDateTime(JulianDay(y, m, d) - EpochJulianDay);
            }
        }
    }
    return TryStrToDateTime(QString::fromUtf8(text));
}

void ReadListText(const char *text, QString &into) {
    const auto *bytes = reinterpret_cast<const uchar *>(text);
    // Qt drops a byte order mark at the start of the text; an empty text needs no buffer.
    if (bytes[0] == 0 || (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)) {
        into = QString::fromUtf8(text);
        return;
    }
    // Decoded in place: a reload of texts that fit the strings' buffers allocates nothing.
    qsizetype length = NoRoom;
    if (into.isDetached())
        length = DecodeUtf8(text, reinterpret_cast<char16_t *>(into.data()), into.capacity());
    if (length == NoRoom) {
        // As many units as bytes: room for any text of this size.
        const qsizetype size = qsizetype(std::strlen(text));
        into = QString(size, Qt::Uninitialized);
        length = DecodeUtf8(text, reinterpret_cast<char16_t *>(into.data()), size);
    }
    if (length == NotWellFormed)
        into = QString::fromUtf8(text);
    else if (into.size() != length)
        into.resize(length);
}
