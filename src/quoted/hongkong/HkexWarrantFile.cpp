// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/hongkong/HkexWarrantFile.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

enum TColumn { Code, Underlying, CallPut, Strike, Ratio, Maturity, ColumnCount };

// The header names, as NormalizedHeader leaves them.
constexpr std::array<const char *, ColumnCount> ColumnNames = {"dwcode", "ul", "callput", "strike",
                                                               "entitlementratio", "maturity"};

// "Entitlement Ratio^" -> "entitlementratio", "Call/Put" -> "callput", "Maturity (D-M-Y)" ->
// "maturity": a note in brackets is no part of the name.
QString NormalizedHeader(QString name) {
    static const QRegularExpression note(QStringLiteral(R"(\([^)]*\))"));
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
    QStringDecoder decode(encoding, QStringConverter::Flag::Stateless);
    QString text = decode(bytes.mid(2));
    if (decode.hasError())
        return std::nullopt;
    return text;
}

std::optional<double> PositiveNumber(QString text) {
    text.remove(u',');
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || !(value > 0))
        return std::nullopt;
    return value;
}

QString UnderlyingCode(const QString &text) {
    static const QRegularExpression digits(QStringLiteral(R"(\A\d{1,5}\z)"));
    static const QRegularExpression letters(QStringLiteral(R"(\A[A-Za-z]{1,12}\z)"));
    const QString code = text.trimmed();
    if (digits.match(code).hasMatch())
        return code.rightJustified(5, u'0');
    return letters.match(code).hasMatch() ? code : QString();
}

std::optional<THkexWarrant> ReadRow(const QStringList &fields, const std::array<int, ColumnCount> &at) {
    static const QRegularExpression code(QStringLiteral(R"(\A\d{5}\z)"));
    for (const int column : at)
        if (column >= fields.size())
            return std::nullopt;
    const auto field = [&](TColumn column) { return fields[at[column]].trimmed(); };
    THkexWarrant warrant;
    warrant.Code = field(Code);
    warrant.Underlying = UnderlyingCode(field(Underlying));
    const QString type = field(CallPut).toLower();
    const std::optional<double> strike = PositiveNumber(field(Strike));
    const std::optional<double> ratio = PositiveNumber(field(Ratio));
    warrant.Maturity = QDate::fromString(field(Maturity), QStringLiteral("dd-MM-yyyy"));
    if (!code.match(warrant.Code).hasMatch() || warrant.Underlying.isEmpty() ||
        (type != u"call" && type != u"put") || !strike || !ratio || !warrant.Maturity.isValid())
        return std::nullopt;
    warrant.Call = type == u"call";
    warrant.Strike = *strike;
    warrant.EntitlementRatio = *ratio;
    return warrant;
}

} // namespace

THkexWarrantFile ReadHkexWarrantFile(const QByteArray &Bytes) {
    THkexWarrantFile file;
    const std::optional<QString> text = DecodeUtf16(Bytes);
    if (!text) {
        file.Failure = QStringLiteral("文件不是带字节序标记的 UTF-16 文本");
        return file;
    }
    std::optional<std::array<int, ColumnCount>> at;
    for (const QStringView line : QStringView(*text).split(u'\n')) {
        // Only the line end goes: a leading tab is an empty first column.
        const QStringList fields = (line.endsWith(u'\r') ? line.chopped(1) : line).toString().split(u'\t');
        if (!at) {
            std::array<int, ColumnCount> found;
            found.fill(-1);
            for (int i = 0; i < fields.size(); ++i)
                for (int column = 0; column < ColumnCount; ++column)
                    if (found[column] < 0 && NormalizedHeader(fields[i]) == QLatin1String(ColumnNames[column]))
                        found[column] = i;
            if (std::find(found.begin(), found.end(), -1) == found.end())
                at = found;
            continue;
        }
        if (const std::optional<THkexWarrant> warrant = ReadRow(fields, *at))
            file.Warrants.insert(warrant->Code, *warrant);
    }
    if (!at)
        file.Failure = QStringLiteral("文件中没有含 DW Code、UL、Call/Put、Strike、Entitlement Ratio、Maturity 的表头");
    else if (file.Warrants.isEmpty())
        file.Failure = QStringLiteral("文件中没有一支权证");
    return file;
}
