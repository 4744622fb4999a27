// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/hongkong/HkexTabFile.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Decodes a UTF-16 list, finds its header and passes the wanted columns of each later row to a
// callback, which builds the product. ReadHkexRows drives this through DecodeUtf16 and
// NormalizedHeader. The two small parsers below it serve the callbacks, which get raw text and
// turn it into numbers and codes.
QString NormalizedHeader(QString name) {
    static const QRegularExpression note(QStringLiteral(R"(\([^)]*\))"));
    // The note goes first, while its brackets can still be seen: filtered at once, "Maturity
    // (D-M-Y)" would become "maturitydmy".
    name.remove(note);
    QString normalized;
    for (const QChar c : name)
        if (c.isLetterOrNumber())
            normalized += c.toLower();
    return normalized;
}

std::optional<QString> DecodeUtf16(const QByteArray &bytes) {
    QStringConverter::Encoding encoding;
    if (bytes.size() % 2 != 0) // cut short within a character
        return std::nullopt;
    if (bytes.startsWith("\xFF\xFE"))
        encoding = QStringConverter::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        encoding = QStringConverter::Utf16BE;
    else
        return std::nullopt;
    // Stateless makes an unfinished sequence at the end, such as half a surrogate pair, an error
    // instead of something kept for a next call.
    QStringDecoder decode(encoding, QStringConverter::Flag::Stateless);
    QString text = decode(bytes.mid(2));
    if (decode.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> ReadHkexRows(const QByteArray &Bytes, std::span<const char *const> Names,
                                    const QString &NoHeader, const std::function<void(const QStringList &)> &Row) {
    const std::optional<QString> text = DecodeUtf16(Bytes);
    if (!text)
        return QStringLiteral("文件不是带字节序标记的 UTF-16 文本");
    std::optional<std::vector<int>> at;
    for (const QStringView line : QStringView(*text).split(u'\n')) {
        // Only the line end goes: a leading tab is an empty first column.
        const QStringList fields = (line.endsWith(u'\r') ? line.chopped(1) : line).toString().split(u'\t');
        // Until a header is found, each line is tried as one, and the header itself is not passed
        // on as a row. A field takes a column only while that is still -1, so the first of two
        // equal names wins.
        if (!at) {
            std::vector<int> found(Names.size(), -1);
            for (int i = 0; i < fields.size(); ++i)
                for (size_t column = 0; column < Names.size(); ++column)
                    if (found[column] < 0 && NormalizedHeader(fields[i]) == QLatin1String(Names[column]))
                        found[column] = i;
            if (std::find(found.begin(), found.end(), -1) == found.end())
                at = std::move(found);
            continue;
        }
        // The rightmost wanted column decides: one at index 7 needs at least 8 fields.
        if (std::any_of(at->begin(), at->end(), [&fields](int column) { return column >= fields.size(); }))
            continue;
        QStringList picked;
        for (const int column : *at)
            picked << fields[column];
        Row(picked);
    }
    if (!at)
        return NoHeader;
    return std::nullopt;
}

std::optional<double> HkexPositiveNumber(QString Text) {
    // "21,800.00" becomes "21800.00" and gives 21800.
    Text.remove(u',');
    bool ok = false;
    const double value = Text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || !(value > 0))
        return std::nullopt;
    return value;
}

QString HkexUnderlyingCode(const QString &Text) {
    static const QRegularExpression digits(QStringLiteral(R"(\A\d{1,5}\z)"));
    static const QRegularExpression letters(QStringLiteral(R"(\A[A-Za-z]{1,12}\z)"));
    const QString code = Text.trimmed();
    if (digits.match(code).hasMatch())
        return code.rightJustified(5, u'0');
    return letters.match(code).hasMatch() ? code : QString();
}
