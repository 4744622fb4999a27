// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange's full derivative-warrant list, read from recorded made-up files in
// tests/quoted/answers (UTF-16 with a byte-order mark, tab-separated).

#include "quoted/hongkong/HkexWarrantFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

namespace {

QByteArray ListFile(const char *name) {
    QFile file(QStringLiteral(QUOTED_ANSWERS_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

struct WarrantRow {
    const char *name;
    const char *file;
    const char *code;
    const char *underlying;
    bool call;
    double strike;
    double ratio;
    const char *maturity;
};

class HkexWarrantFileTest : public ::testing::TestWithParam<WarrantRow> {};

TEST_P(HkexWarrantFileTest, shouldReadTheTermsByTheHeadersNames) {
    const WarrantRow &row = GetParam();
    const THkexWarrantFile list = ReadHkexWarrantFile(ListFile(row.file));

    ASSERT_FALSE(list.Failure) << list.Failure->toStdString();
    ASSERT_TRUE(list.Warrants.contains(QString::fromLatin1(row.code)));
    const THkexWarrant warrant = list.Warrants.value(QString::fromLatin1(row.code));
    EXPECT_EQ(warrant.Underlying.toStdString(), row.underlying);
    EXPECT_EQ(warrant.Call, row.call);
    EXPECT_DOUBLE_EQ(warrant.Strike, row.strike);
    EXPECT_DOUBLE_EQ(warrant.EntitlementRatio, row.ratio);
    EXPECT_EQ(warrant.Maturity.toString(Qt::ISODate).toStdString(), row.maturity);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HkexWarrantFileTest,
    ::testing::Values(
        // The underlying's code is zero-padded; "Call " is read trimmed.
        WarrantRow{"StockCall", "hkex-dwfulllist.csv", "12345", "00700", true, 380, 10, "2026-06-29"},
        WarrantRow{"StockPut", "hkex-dwfulllist.csv", "23456", "00700", false, 350, 100, "2026-12-30"},
        // An index by name; thousands separators in the strike and the ratio.
        WarrantRow{"IndexCall", "hkex-dwfulllist.csv", "24567", "HSI", true, 26000, 10000, "2026-11-27"},
        // The same terms with the columns in another order, the file big-endian.
        WarrantRow{"ReorderedColumns", "hkex-dwfulllist-reordered.csv", "12345", "00700", true, 380, 10, "2026-06-29"},
        WarrantRow{"ReorderedPut", "hkex-dwfulllist-reordered.csv", "23456", "00700", false, 350, 100, "2026-12-30"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HkexWarrantFileTest, shouldLeaveOutRowsWithAMissingTermAndTheFootnotes) {
    const THkexWarrantFile list = ReadHkexWarrantFile(ListFile("hkex-dwfulllist.csv"));
    ASSERT_FALSE(list.Failure);
    EXPECT_FALSE(list.Warrants.contains(QStringLiteral("25678"))) << "its strike is \"-\"";
    EXPECT_EQ(list.Warrants.size(), 3);
}

struct FailureRow {
    const char *name;
    QByteArray bytes;
    const char *failure;
};

class HkexWarrantFileFailureTest : public ::testing::TestWithParam<FailureRow> {};

TEST_P(HkexWarrantFileFailureTest, shouldSayWhyTheFileCannotBeRead) {
    const THkexWarrantFile list = ReadHkexWarrantFile(GetParam().bytes);
    ASSERT_TRUE(list.Failure);
    EXPECT_EQ(list.Failure->toStdString(), GetParam().failure);
    EXPECT_TRUE(list.Warrants.isEmpty());
}

QByteArray Utf16(const QString &text) {
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, HkexWarrantFileFailureTest,
    ::testing::Values(
        FailureRow{"NoByteOrderMark", ListFile("hkex-dwfulllist-no-bom.csv"), "文件不是带字节序标记的 UTF-16 文本"},
        FailureRow{"Utf8", QByteArray("DW Code\tUL\n12345\t00700\n"), "文件不是带字节序标记的 UTF-16 文本"},
        FailureRow{"OddByteCount", QByteArray("\xFF\xFE\x41", 3), "文件不是带字节序标记的 UTF-16 文本"},
        FailureRow{"AnHtmlPage", Utf16(QStringLiteral("<html><body>Service unavailable</body></html>")),
                   "文件中没有含 DW Code、UL、Call/Put、Strike、Entitlement Ratio、Maturity 的表头"},
        FailureRow{"HeaderWithoutMaturity",
                   Utf16(QStringLiteral("DW Code\tUL\tCall/Put\tStrike\tEntitlement Ratio^\r\n12345\t700\tCall\t380\t10\r\n")),
                   "文件中没有含 DW Code、UL、Call/Put、Strike、Entitlement Ratio、Maturity 的表头"},
        FailureRow{"HeaderOnly",
                   Utf16(QStringLiteral("DW Code\tUL\tCall/Put\tStrike\tEntitlement Ratio^\tMaturity (D-M-Y)\r\n")),
                   "文件中没有一支权证"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
