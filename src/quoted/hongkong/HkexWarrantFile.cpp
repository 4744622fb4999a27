// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/hongkong/HkexWarrantFile.h"

#include "quoted/hongkong/HkexTabFile.h"

#include <QRegularExpression>

#include <array>

namespace {

// Turns the bytes of the derivative-warrant list into a hash of warrants by code. ReadHkexRows
// supplies each row's fields in the order of TColumn, ReadRow accepts or drops the row, and
// ReadHkexWarrantFile gathers what is left and sets a failure when that is nothing. TColumn and
// ColumnNames must change together, since a name's position is also its field's index.
enum TColumn { Code, Underlying, CallPut, Strike, Ratio, Maturity, ColumnCount };

// The header names, as ReadHkexRows compares them.
constexpr std::array<const char *, ColumnCount> ColumnNames = {"dwcode", "ul", "callput", "strike",
                                                               "entitlementratio", "maturity"};

std::optional<THkexWarrant> ReadRow(const QStringList &fields) {
    static const QRegularExpression code(QStringLiteral(R"(\A\d{5}\z)"));
    const auto field = [&](TColumn column) { return fields[column].trimmed(); };
    THkexWarrant warrant;
    warrant.Code = field(Code);
    warrant.Underlying = HkexUnderlyingCode(field(Underlying));
    const QString type = field(CallPut).toLower();
    const std::optional<double> strike = HkexPositiveNumber(field(Strike));
    const std::optional<double> ratio = HkexPositiveNumber(field(Ratio));
    warrant.Maturity = QDate::fromString(field(Maturity), QStringLiteral("dd-MM-yyyy"));
    // The code must be five digits from end to end, so "1234" and "123456" both fail. A strike of
    // "-" came back empty from HkexPositiveNumber and drops the row here.
    if (!code.match(warrant.Code).hasMatch() || warrant.Underlying.isEmpty() ||
        (type != u"call" && type != u"put") || !strike || !ratio || !warrant.Maturity.isValid())
        return std::nullopt;
    // The check above left only "call" and "put", so false means a put.
    warrant.Call = type == u"call";
    warrant.Strike = *strike;
    warrant.EntitlementRatio = *ratio;
    return warrant;
}

} // namespace

THkexWarrantFile ReadHkexWarrantFile(const QByteArray &Bytes) {
    THkexWarrantFile file;
    file.Failure = ReadHkexRows(
        Bytes, ColumnNames,
        QStringLiteral("文件中没有含 DW Code、UL、Call/Put、Strike、Entitlement Ratio、Maturity 的表头"),
        [&file](const QStringList &fields) {
            // A code seen twice keeps its later row.
            if (const std::optional<THkexWarrant> warrant = ReadRow(fields))
                file.Warrants.insert(warrant->Code, *warrant);
        });
    if (!file.Failure && file.Warrants.isEmpty())
        file.Failure = QStringLiteral("文件中没有一支权证");
    return file;
}
