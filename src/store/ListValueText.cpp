// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ListValueText.h"

#include "common/NumberText.h"

#include <QDate>
#include <QString>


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

} // namespace

std::optional<double> ReadListNumber(const char *text) {
    // Digits with an optional fraction, 15 digits at most, such as the store writes. Their
    // digits as a whole number and the power of ten below them are exact doubles, so one
    // division gives the correctly rounded value, as the number syntax does for the same text.
    static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const int whole = Digits(text);
    const int fraction = whole > 0 && text[whole] == '.' ? Digits(text + whole + 1) : 0;
    const int length = whole + (fraction > 0 ? 1 + fraction : 0);
    if (whole > 0 && whole + fraction <= 15 && text[length] == '\0') {
        const qint64 digits = qint64(Value(text, whole)) * qint64(PowersOfTen[fraction]) +
                              Value(text + whole + 1, fraction);
        return double(digits) / PowersOfTen[fraction];
    }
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
                const QDate date(int(Value(text, 4)), int(Value(monthText, month)),
                                 int(Value(dayText, day)));
                if (!date.isValid())
                    return std::nullopt;
                static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
                return TDateTime(date.toJulianDay() - epoch);
            }
        }
    }
    return TryStrToDateTime(QString::fromUtf8(text));
}
