// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange's full list of callable bull/bear contracts, read from recorded made-up files in
// tests/quoted/answers (UTF-16 with a byte-order mark, tab-separated, three footnote lines).

#include "quoted/hongkong/HkexCbbcFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

namespace {

QByteArray ListFile(const char *name) {
    QFile file(QStringLiteral(QUOTED_ANSWERS_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

struct ContractRow {
    const char *name;
    const char *file;
    const char *code;
    const char *underlying;
    bool bull;
    const char *category;
    double strike;
    double callLevel;
    double ratio;
    const char *maturity;
};

class HkexCbbcFileTest : public ::testing::TestWithParam<ContractRow> {};

TEST_P(HkexCbbcFileTest, shouldReadTheTermsByTheHeadersNames) {
    const ContractRow &row = GetParam();
    const THkexWarrantFile list = ReadHkexCbbcFile(ListFile(row.file));

    ASSERT_FALSE(list.Failure) << list.Failure->toStdString();
    ASSERT_TRUE(list.Warrants.contains(QString::fromLatin1(row.code)));
    const THkexWarrant contract = list.Warrants.value(QString::fromLatin1(row.code));
    EXPECT_EQ(contract.Underlying.toStdString(), row.underlying);
    EXPECT_EQ(contract.Call, row.bull);
    EXPECT_EQ(contract.Category.toStdString(), row.category);
    EXPECT_DOUBLE_EQ(contract.Strike, row.strike);
    ASSERT_TRUE(contract.CallLevel);
    EXPECT_DOUBLE_EQ(*contract.CallLevel, row.callLevel);
    EXPECT_DOUBLE_EQ(contract.EntitlementRatio, row.ratio);
    EXPECT_EQ(contract.Maturity.toString(Qt::ISODate).toStdString(), row.maturity);
    EXPECT_FALSE(contract.Called);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HkexCbbcFileTest,
    ::testing::Values(
        // "Bull   " read trimmed; a stock's code as it is.
        ContractRow{"StockBullR", "hkex-cbbcfulllist.csv", "58123", "00700", true, "R", 500, 510, 100, "2026-06-29"},
        // An index's, with thousands separators; category N: the call level is the strike.
        ContractRow{"IndexBearN", "hkex-cbbcfulllist.csv", "64567", "HSI", false, "N", 21800, 21800, 10000, "2026-05-27"},
        ContractRow{"IndexBullR", "hkex-cbbcfulllist.csv", "61888", "HSI", true, "R", 19900, 20000, 10000, "2026-12-29"},
        // The same terms with the columns in another order, the file big-endian.
        ContractRow{"ReorderedBull", "hkex-cbbcfulllist-reordered.csv", "58123", "00700", true, "R", 500, 510, 100,
                    "2026-06-29"},
        ContractRow{"ReorderedBear", "hkex-cbbcfulllist-reordered.csv", "64567", "HSI", false, "N", 21800, 21800, 10000,
                    "2026-05-27"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HkexCbbcFileTest, shouldLeaveOutRowsWithAMissingTermAndTheFootnotes) {
    const THkexWarrantFile list = ReadHkexCbbcFile(ListFile("hkex-cbbcfulllist.csv"));
    ASSERT_FALSE(list.Failure);
    EXPECT_FALSE(list.Warrants.contains(QStringLiteral("59751"))) << "its call level is \"-\"";
    EXPECT_EQ(list.Warrants.size(), 3);
}

QByteArray Utf16(const QString &text) {
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

const auto CbbcHeader = QStringLiteral("CBBC Code\tUL\tBull/Bear\tCBBC Category\tMaturity\tStrike Level\tCall Level\t"
                                       "Entitlement Ratio^\r\n");
constexpr auto NoHeader = "文件中没有含 CBBC Code、UL、Bull/Bear、CBBC Category、Maturity、Strike Level、Call Level、"
                          "Entitlement Ratio 的表头";

struct FailureRow {
    const char *name;
    QByteArray bytes;
    const char *failure;
};

class HkexCbbcFileFailureTest : public ::testing::TestWithParam<FailureRow> {};

TEST_P(HkexCbbcFileFailureTest, shouldSayWhyTheFileCannotBeRead) {
    const THkexWarrantFile list = ReadHkexCbbcFile(GetParam().bytes);
    ASSERT_TRUE(list.Failure);
    EXPECT_EQ(list.Failure->toStdString(), GetParam().failure);
    EXPECT_TRUE(list.Warrants.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, HkexCbbcFileFailureTest,
    ::testing::Values(
        FailureRow{"Utf8", ListFile("hkex-cbbcfulllist.csv").mid(2), "文件不是带字节序标记的 UTF-16 文本"},
        // The warrant list where the contracts' was asked.
        FailureRow{"TheWarrantList", ListFile("hkex-dwfulllist.csv"), NoHeader},
        FailureRow{"HeaderWithoutCallLevel",
                   Utf16(QStringLiteral("CBBC Code\tUL\tBull/Bear\tCBBC Category\tMaturity\tStrike Level\t"
                                        "Entitlement Ratio^\r\n58123\t700\tBull\tR\t29-06-2026\t500\t100\r\n")),
                   NoHeader},
        FailureRow{"HeaderOnly", Utf16(CbbcHeader), "文件中没有一支牛熊证"},
        // Neither bull nor bear, nor a category N or R: no contract.
        FailureRow{"UnknownTypeAndCategory",
                   Utf16(CbbcHeader + QStringLiteral("58123\t700\tCall\tR\t29-06-2026\t500\t510\t100\r\n"
                                                     "58124\t700\tBull\tX\t29-06-2026\t500\t510\t100\r\n")),
                   "文件中没有一支牛熊证"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
