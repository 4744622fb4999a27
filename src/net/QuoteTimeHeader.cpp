// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/QuoteTimeHeader.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

constexpr int BeijingOffsetSeconds = 8 * 3600;

} // namespace

QByteArray QuoteTimeHeaderValue(const QDateTime &At) {
    return At.toTimeZone(QTimeZone(BeijingOffsetSeconds)).toString(Qt::ISODate).toLatin1();
}

std::optional<QDateTime> ReadQuoteTimeHeader(const QByteArray &Value) {
    // Qt's ISO reader also takes a time without seconds or an offset (the machine's own zone):
    // the header is held to the one form it is written in.
    static const QRegularExpression form(
        QStringLiteral(R"(\A\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(?:Z|[+-]\d{2}:\d{2})\z)"));
    const QString text = QString::fromLatin1(Value.trimmed());
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid())
        return std::nullopt;
    return at;
}
