// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/NumberText.h"

#include "common/ConvertError.h"
#include "common/DecimalExpansion.h"
#include "common/FormatSettings.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale.h>
#include <optional>
#include <string>

namespace {

QString NonFiniteText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString Sign(const TDecimalExpansion &d) {
    return d.negative && !d.digits.empty() ? QStringLiteral("-") : QString();
}

// Digits of `d` before the decimal separator (at least "0") and the first `decimals` after it.
QString FixedText(const TDecimalExpansion &d, int decimals) {
    const int size = static_cast<int>(d.digits.size());
    auto digitAt = [&](int i) { return i >= 0 && i < size ? QChar(d.digits[i]) : QChar(u'0'); };
    QString text = Sign(d);
    text.reserve(text.size() + qMax(d.exponent, 1) + 1 + decimals);
    if (d.exponent <= 0) {
        text += u'0';
    } else {
        for (int i = 0; i < d.exponent; ++i)
            text += digitAt(i);
    }
    if (decimals > 0) {
        text += FormatSettings::DecimalSeparator;
        for (int i = 0; i < decimals; ++i)
            text += digitAt(d.exponent + i);
    }
    return text;
}

// FormatFixed's text from the binary value where that rounds as the expansion does.
std::optional<QString> FixedTextAwayFromHalves(double value, int decimals) {
    const std::optional<std::uint64_t> units = UnitsAwayFromHalves(value, decimals, 1e9);
    if (!units)
        return std::nullopt;
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    char text[32];
    char *end = text;
    if (std::signbit(value) && *units != 0)
        *end++ = '-';
    end = std::to_chars(end, text + sizeof text, *units / scale).ptr;
    if (decimals > 0) {
        *end++ = FormatSettings::DecimalSeparator.toLatin1();
        std::uint64_t places = *units % scale;
        for (int i = decimals - 1; i >= 0; --i, places /= 10)
            end[i] = char('0' + places % 10);
        end += decimals;
    }
    return QString::fromLatin1(text, end - text);
}

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

bool IsBlank(QChar c) { return c == u' '; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QString FloatToStr(double value) {
    if (!std::isfinite(value))
        return NonFiniteText(value);
    TDecimalExpansion d = TDecimalExpansion::Of(value);
    d.KeepDigits(15);
    if (d.digits.empty())
        return QStringLiteral("0");
    const int size = static_cast<int>(d.digits.size());
    if (d.exponent >= -3 && d.exponent <= 15)
        return FixedText(d, qMax(0, size - d.exponent));
    QString text = Sign(d);
    text += QChar(d.digits[0]);
    if (size > 1) {
        text += FormatSettings::DecimalSeparator;
        text += QString::fromLatin1(d.digits.data() + 1, size - 1);
    }
    text += u'E';
    text += QString::number(d.exponent - 1);
    return text;
}

std::optional<double> TryStrToFloat(const QString &text) {
    // Check the syntax here and leave only the conversion to strtod, which on its own would also
    // take "inf", "0x1p3" and the locale's separators.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    std::string number;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        number += static_cast<char>(text[i++].unicode());
    bool digits = false;
    bool separator = false;
    for (; i < n; ++i) {
        if (IsDigit(text[i])) {
            number += static_cast<char>(text[i].unicode());
            digits = true;
        } else if (text[i] == FormatSettings::DecimalSeparator && !separator) {
            number += '.';
            separator = true;
        } else {
            break;
        }
    }
    if (!digits && !separator)
        return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        number += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            number += static_cast<char>(text[i++].unicode());
        bool exponentDigits = false;
        for (; i < n && IsDigit(text[i]); ++i) {
            number += static_cast<char>(text[i].unicode());
            exponentDigits = true;
        }
        if (!exponentDigits)
            return std::nullopt;
    }
    while (i < n && IsBlank(text[i]))
        ++i;
    if (i != n)
        return std::nullopt;
    // strtod reads a separator without digits ("." or "-.e5") as nothing; it stands for zero here.
    if (!digits)
        return 0.0;
    errno = 0;
    const double value = strtod_l(number.c_str(), nullptr, CLocale());
    if (errno == ERANGE && std::isinf(value))
        return std::nullopt;
    return value + 0.0; // no negative zero
}

double StrToFloat(const QString &text) {
    if (const std::optional<double> value = TryStrToFloat(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

std::optional<int> TryStrToInt(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    qsizetype i = begin;
    bool negative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i == end)
        return std::nullopt;
    qint64 magnitude = 0;
    for (; i < end; ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

int StrToInt(const QString &text) {
    if (const std::optional<int> value = TryStrToInt(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

QString FormatFixed(double value, int decimals) {
    if (!std::isfinite(value))
        return NonFiniteText(value);
    decimals = qMax(0, decimals);
    if (std::optional<QString> text = FixedTextAwayFromHalves(value, decimals))
        return *std::move(text);
    TDecimalExpansion d = TDecimalExpansion::Of(value);
    d.KeepPlaces(decimals);
    return FixedText(d, decimals);
}

QString FormatPrice(double value) { return FormatFixed(value, 3); }

QString FormatPercent(double value) { return FormatFixed(value, 2) + u'%'; }
