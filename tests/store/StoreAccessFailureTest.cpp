// A list file that cannot be read while the store is in use: each operation reports it once and
// says it did not do its work.

#include "StoreTestSupport.h"
#include "uXMLControl.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

// How the list file became unreadable after LoadAll.
enum class Spoil { Deleted, NotWellFormed };

struct OperationCase {
    const char *name;
    std::function<bool(TLocalSetInfo &)> run;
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
         return read;
     },
     ReadFailed},
    {"WriteValue",
     [](TLocalSetInfo &s) {
         return s.WriteValue(Section, QStringLiteral("Stock2"), QStringLiteral("CBJ"), 2.5);
     },
     SaveFailed},
    {"WriteValues",
     [](TLocalSetInfo &s) {
         return s.WriteValues(Section, QStringLiteral("Stock2"),
                              {{QStringLiteral("CBJ"), 2.5}, {QStringLiteral("XQBL"), 2}});
     },
     SaveFailed},
    {"AddStock", [](TLocalSetInfo &s) { return s.AddStock(NewWarrant()); }, SaveFailed},
    {"SaveStock", [](TLocalSetInfo &s) { return s.SaveStock(3); }, SaveFailed},
    {"SaveAllStocks", [](TLocalSetInfo &s) { return s.SaveAllStocks(); }, SaveFailed},
    {"SavePrices", [](TLocalSetInfo &s) { return s.SavePrices(3); }, SaveFailed},
};

class StoreAccessFailureTest
    : public StoreFixture,
      public ::testing::WithParamInterface<std::tuple<Spoil, OperationCase>> {
protected:
    static Spoil CurrentSpoil() { return std::get<0>(GetParam()); }
    static const OperationCase &Operation() { return std::get<1>(GetParam()); }

    void SpoilFile() {
        if (CurrentSpoil() == Spoil::Deleted)
            ASSERT_TRUE(QFile::remove(m_path));
        else
            WriteGbFile(m_path, QStringLiteral("<configuration1><StockInfo></configuration1>"));
    }
};

TEST_P(StoreAccessFailureTest, shouldReportOnceAndReturnFalse) {
    // GIVEN a store in use whose list file became unreadable
    const auto store = LoadedStore();
    const std::array<TStockInfo, MaxStocks> tableBefore = store->Stocks;
    SpoilFile();
    const QByteArray fileBefore = ReadBytes(m_path);

    // WHEN the operation runs
    const bool result = Operation().run(*store);

    // THEN it says it failed, after one message naming the file, and wrote nothing
    EXPECT_FALSE(result);
    EXPECT_EQ(m_messages, QStringList{QString::fromUtf8(Operation().message) + m_path});
    EXPECT_EQ(QFile::exists(m_path), CurrentSpoil() != Spoil::Deleted); // never re-created
    EXPECT_EQ(ReadBytes(m_path), fileBefore);
    // and the table holds the same warrants: a failed add leaves no warrant behind
    EXPECT_EQ(store->Count, 15);
    for (int i = 0; i < MaxStocks; ++i)
        EXPECT_EQ(store->Stocks[i].QZCode, tableBefore[i].QZCode) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, StoreAccessFailureTest,
    ::testing::Combine(::testing::Values(Spoil::Deleted, Spoil::NotWellFormed),
                       ::testing::ValuesIn(OperationCases)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param) == Spoil::Deleted ? "Deleted_" : "NotWellFormed_") +
               std::get<1>(info.param).name;
    });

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
