// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/hongkong/HkexCbbcFile.h"

#include "quoted/hongkong/HkexTabFile.h"

#include <QRegularExpression>

#include <array>

namespace {

// Turns the bytes of the bull/bear contract list into a hash of contracts by code. ReadHkexRows
// decodes the text, finds the columns and hands over one row's fields at a time; ReadRow checks
// them and gives a contract or nothing. TColumn and ColumnNames must keep one order, since an
// enumerator is the index both of a header name and of the field picked for it.
enum TColumn { Code, Underlying, BullBear, Category, Maturity, Strike, CallLevel, Ratio, ColumnCount };

// The header names, as ReadHkexRows compares them.
constexpr std::array<const char *, ColumnCount> ColumnNames = {
    "cbbccode", "ul", "bullbear", "cbbccategory", "maturity", "strikelevel", "calllevel", "entitlementratio"};

std::optional<THkexWarrant> ReadRow(const QStringList &fields) {
    static const QRegularExpression code(QStringLiteral(R"(\A\d{5}\z)"));
    // The index is in range because ReadHkexRows picks one field for each name in ColumnNames.
    const auto field = [&](TColumn column) { return fields[column].trimmed(); };
    THkexWarrant contract;
    contract.Code = field(Code);
    contract.Underlying = HkexUnderlyingCode(field(Underlying));
    const QString type = field(BullBear).toLower();
    contract.Category = field(Category).toUpper();
    const std::optional<double> strike = HkexPositiveNumber(field(Strike));
    contract.CallLevel = HkexPositiveNumber(field(CallLevel));
    const std::optional<double> ratio = HkexPositiveNumber(field(Ratio));
    contract.Maturity = QDate::fromString(field(Maturity), QStringLiteral("dd-MM-yyyy"));
    // One bad term drops the whole row, so a contract that gets through has its call level and
    // category set.
    if (!code.match(contract.Code).hasMatch() || contract.Underlying.isEmpty() ||
        (type != u"bull" && type != u"bear") || (contract.Category != u"N" && contract.Category != u"R") ||
        !strike || !contract.CallLevel || !ratio || !contract.Maturity.isValid())
        return std::nullopt;
    contract.Call = type == u"bull";
    contract.Strike = *strike;
    contract.EntitlementRatio = *ratio;
    return contract;
}

} // namespace

THkexWarrantFile ReadHkexCbbcFile(const QByteArray &Bytes) {
    THkexWarrantFile file;
    // The callback runs inside this call, so it may hold file by reference. Of two rows with one
    // code, the later replaces the earlier.
    file.Failure = ReadHkexRows(Bytes, ColumnNames,
                                QStringLiteral("文件中没有含 CBBC Code、UL、Bull/Bear、CBBC Category、Maturity、"
                                               "Strike Level、Call Level、Entitlement Ratio 的表头"),
                                [&file](const QStringList &fields) {
                                    if (const std::optional<THkexWarrant> contract = ReadRow(fields))
                                        file.Warrants.insert(contract->Code, *contract);
                                });
    // A failure already found is kept.
    if (!file.Failure && file.Warrants.isEmpty())
        file.Failure = QStringLiteral("文件中没有一支牛熊证");
    return file;
}
