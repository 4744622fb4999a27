// SPDX-License-Identifier: GPL-3.0-or-later
// A list file that cannot be read while the store is in use (deleted, its folder gone, replaced
// by another program with a file that is not well-formed): each operation reports it once, says
// it did not do its work and leaves what is on disk as it was.

#include "StoreTestSupport.h"
#include "store/uXMLControl.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>

namespace {

// How the list file became unreadable after LoadAll.
enum class Spoil { Deleted, FolderGone, ReplacedNotWellFormed };

struct OperationCase {
    const char *name;
    // The operation's result; nothing for one that returns none (its message is its report).
    std::function<std::optional<bool>(TLocalSetInfo &)> run;
    const char *message; // shown once, followed by the file's path
};

const auto Section = QStringLiteral("StockInfo");
constexpr auto ReadFailed = "读取失败：";
constexpr auto SaveFailed = "保存失败：";

TStockInfo NewWarrant() {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("031001");
    stock.QZName = QStringLiteral("新钢JTB1");
    stock.GPCode = QStringLiteral("000629");
    stock.GPName = QStringLiteral("新钢钒");
    stock.PriceValid = true;
    return stock;
}

const OperationCase OperationCases[] = {
    {"ReadValue",
     [](TLocalSetInfo &s) {
         QVariant value = QStringLiteral("kept");
         const bool read = s.ReadValue(Section, QStringLiteral("Stock1"), QStringLiteral("QZName"), value);
         EXPECT_EQ(value, QVariant(QStringLiteral("kept")));
         return std::optional<bool>(read);
     },
     ReadFailed},
    {"WriteValue",
     [](TLocalSetInfo &s) -> std::optional<bool> {
         return s.WriteValue(Section, QStringLiteral("Stock2"), QStringLiteral("CBJ"), 2.5);
     },
     SaveFailed},
    {"WriteValues",
     [](TLocalSetInfo &s) -> std::optional<bool> {
         return s.WriteValues(Section, QStringLiteral("Stock2"),
                              {{QStringLiteral("CBJ"), 2.5}, {QStringLiteral("XQBL"), 2}});
     },
     SaveFailed},
    {"AddStock", [](TLocalSetInfo &s) -> std::optional<bool> { return s.AddStock(NewWarrant()); }, SaveFailed},
    {"SaveStock", [](TLocalSetInfo &s) -> std::optional<bool> { return s.SaveStock(3); }, SaveFailed},
    {"SaveStockWithPrices",
     [](TLocalSetInfo &s) -> std::optional<bool> { return s.SaveStockWithPrices(3); }, SaveFailed},
    {"SaveAllStocks", [](TLocalSetInfo &s) -> std::optional<bool> { return s.SaveAllStocks(); }, SaveFailed},
    {"SavePrices", [](TLocalSetInfo &s) -> std::optional<bool> { return s.SavePrices(3); }, SaveFailed},
    {"SetRiskFreeRate",
     [](TLocalSetInfo &s) -> std::optional<bool> {
         s.SetRiskFreeRate(0.03);
         return std::nullopt;
     },
     SaveFailed},
};

class StoreAccessFailureTest
    : public StoreFixture,
      public ::testing::WithParamInterface<std::tuple<Spoil, OperationCase>> {
protected:
    static Spoil CurrentSpoil() { return std::get<0>(GetParam()); }
    static const OperationCase &Operation() { return std::get<1>(GetParam()); }

    void TearDown() override {
        if (QDir(MovedFolder()).exists())
            QDir().rename(MovedFolder(), m_dir.path()); // for the temporary folder to clean up
        StoreFixture::TearDown();
    }

    // Where the folder of the list file went when it vanished.
    QString MovedFolder() const { return m_dir.path() + QStringLiteral(".gone"); }
    // Where the content the list file had before the operation is: the moved folder's file when
    // the folder vanished, otherwise the list file (none when it was deleted).
    QString KeptFile() const {
        return CurrentSpoil() == Spoil::FolderGone ? MovedFolder() + QStringLiteral("/QZ_Info.XML") : m_path;
    }

    void SpoilFile() {
        switch (CurrentSpoil()) {
        case Spoil::Deleted:
            ASSERT_TRUE(QFile::remove(m_path));
            break;
        case Spoil::FolderGone:
            ASSERT_TRUE(QDir().rename(m_dir.path(), MovedFolder()));
            break;
        case Spoil::ReplacedNotWellFormed:
            ReplaceFile(m_path, "<configuration1><StockInfo></configuration1>");
            break;
        }
    }
};

TEST_P(StoreAccessFailureTest, shouldReportOnceAndReturnFalse) {
    // GIVEN a store in use whose list file became unreadable
    const auto store = LoadedStore();
    const std::array<TStockInfo, MaxStocks> tableBefore = store->Stocks;
    SpoilFile();
    const QByteArray fileBefore = ReadBytes(KeptFile());

    // WHEN the operation runs
    const std::optional<bool> result = Operation().run(*store);

    // THEN it says it failed, after one message naming the file, and wrote nothing
    if (result) {
        EXPECT_FALSE(*result);
    }
    // A read and a write say why.
    const QString expected =
        QString::fromUtf8(Operation().message) + m_path +
        QStringLiteral("（%1）").arg(CurrentSpoil() == Spoil::ReplacedNotWellFormed
                                       ? QStringLiteral("第 1 行第 30 列：XML 格式错误")
                                       : QStringLiteral("文件不存在"));
    EXPECT_EQ(m_messages, QStringList{expected}) << m_messages.join(u'|').toStdString();
    EXPECT_EQ(QFile::exists(m_path), CurrentSpoil() == Spoil::ReplacedNotWellFormed); // never re-created
    EXPECT_EQ(QDir(m_dir.path()).exists(), CurrentSpoil() != Spoil::FolderGone);
    EXPECT_EQ(ReadBytes(KeptFile()), fileBefore);
    if (CurrentSpoil() == Spoil::FolderGone) {
        EXPECT_EQ(fileBefore, m_defaultBytes);
    }
    // and the table holds the same warrants: a failed add leaves no warrant behind
    EXPECT_EQ(store->Count, 15);
    for (int i = 0; i < MaxStocks; ++i)
        EXPECT_EQ(store->Stocks[i].QZCode, tableBefore[i].QZCode) << i;
}

std::string SpoilName(Spoil spoil) {
    switch (spoil) {
    case Spoil::Deleted: return "Deleted_";
    case Spoil::FolderGone: return "FolderGone_";
    case Spoil::ReplacedNotWellFormed: return "ReplacedNotWellFormed_";
    }
    return {};
}

INSTANTIATE_TEST_SUITE_P(
    Operations, StoreAccessFailureTest,
    ::testing::Combine(::testing::Values(Spoil::Deleted, Spoil::FolderGone, Spoil::ReplacedNotWellFormed),
                       ::testing::ValuesIn(OperationCases)),
    [](const auto &info) { return SpoilName(std::get<0>(info.param)) + std::get<1>(info.param).name; });

using StoreAddRetryTest = StoreFixture;

TEST_F(StoreAddRetryTest, shouldAddTheWarrantOnceWhenRetriedAfterTheFileCameBack) {
    const auto store = LoadedStore();
    const QString aside = m_path + QStringLiteral(".aside");
    ASSERT_TRUE(QFile::rename(m_path, aside));
    ASSERT_FALSE(store->AddStock(NewWarrant()));

    ASSERT_TRUE(QFile::rename(aside, m_path));
    EXPECT_TRUE(store->AddStock(NewWarrant()));

    EXPECT_EQ(store->Count, 16);
    EXPECT_TRUE(store->Stocks[16].QZCode.isEmpty());
    const auto reread = LoadedStore();
    EXPECT_EQ(reread->Count, 16);
    EXPECT_EQ(reread->Stocks[15].QZCode, QStringLiteral("031001"));
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("PubInfo"), QStringLiteral("StockCount")),
              QStringLiteral("16"));
}

} // namespace
