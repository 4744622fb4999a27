// SPDX-License-Identifier: GPL-3.0-or-later
// The list file's lock: while another program holds it, every store operation waits at most the
// store's limit (a short one here), then shows "列表文件正被其他程序使用：<path>" and changes
// neither the file nor the table.
#include "store/ListFileError.h"
#include "store/ListFileLock.h"
#include "store/ListFileWriter.h"

#include "StoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <chrono>
#include <functional>
#include <ostream>

namespace {

using namespace std::chrono_literals;

constexpr auto ShortLimit = 50ms;

struct LockedCase {
    const char *name;
    std::function<void(TLocalSetInfo &)> run;
    bool givesFalse; // the void and double operations say it by their message alone
};

std::ostream &operator<<(std::ostream &out, const LockedCase &c) { return out << c.name; }

TStockInfo Added() {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("031001");
    stock.QZName = QStringLiteral("新钢JTB1");
    stock.GPCode = QStringLiteral("600001");
    stock.GPName = QStringLiteral("新钢股份");
    return stock;
}

const LockedCase LockedCases[] = {
    {"LoadAll", [](TLocalSetInfo &s) { EXPECT_FALSE(s.LoadAll()); }, true},
    {"AddStock", [](TLocalSetInfo &s) { EXPECT_FALSE(s.AddStock(Added())); }, true},
    {"RemoveStocks", [](TLocalSetInfo &s) { EXPECT_FALSE(s.RemoveStocks({0, 3})); }, true},
    {"SaveStock",
     [](TLocalSetInfo &s) {
         const double cost = s.Stocks[1].CBJ;
         s.Stocks[1].CBJ = 9;
         EXPECT_FALSE(s.SaveStock(1));
         s.Stocks[1].CBJ = cost; // the caller's own edit, which the dialog's snapshot puts back
     },
     true},
    {"SavePrices",
     [](TLocalSetInfo &s) {
         EXPECT_FALSE((s.SavePrices(QList<TPriceWrite>{{2, s.Stocks[2].QZCode, s.Stocks[2].GPCode}})));
     },
     true},
    {"SaveAllStocks", [](TLocalSetInfo &s) { EXPECT_FALSE(s.SaveAllStocks()); }, true},
    {"WriteValue",
     [](TLocalSetInfo &s) {
         EXPECT_FALSE(s.WriteValue(QStringLiteral("StockInfo"), QStringLiteral("PubInfo"), QStringLiteral("x"), 1));
     },
     true},
    {"SetRiskFreeRate", [](TLocalSetInfo &s) { s.SetRiskFreeRate(0.05); }, false},
    {"GetRiskFreeRate", [](TLocalSetInfo &s) { EXPECT_EQ(s.GetRiskFreeRate(), 0); }, false},
};

class ListFileLockTest : public StoreFixture, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(ListFileLockTest, anOperationWhileTheLockIsHeldShouldGiveUpAfterTheLimitAndChangeNothing) {
    TLocalSetInfo store(m_path, ShortLimit);
    ASSERT_TRUE(store.LoadAll());
    const TStockTable tableBefore = store.Stocks;
    const TListFileLock otherProgram(m_path, 1s);
    ASSERT_FALSE(otherProgram.TimedOut());

    GetParam().run(store);

    EXPECT_EQ(m_messages, QStringList{QStringLiteral("列表文件正被其他程序使用：") + m_path});
    EXPECT_EQ(ReadBytes(m_path), m_defaultBytes);
    EXPECT_EQ(store.Count, 15);
    for (int i = 0; i < MaxStocks; ++i)
        ExpectSameStock(store.Stocks[i], tableBefore[i]);
}

INSTANTIATE_TEST_SUITE_P(Operations, ListFileLockTest, ::testing::ValuesIn(LockedCases),
                         [](const auto &info) { return std::string(info.param.name); });

using ListFileLockFileTest = StoreFixture;

TEST_F(ListFileLockFileTest, aStoreOpenedWhileTheLockIsHeldShouldLeaveTheHoldersSaveAlone) {
    const QString saving = SavingFileName(m_path);
    WriteBytes(saving, "half a save");
    {
        const TListFileLock otherProgram(m_path, 1s);
        TLocalSetInfo store(m_path, ShortLimit);
        EXPECT_TRUE(QFile::exists(saving));
    }
    TLocalSetInfo store(m_path, ShortLimit);
    EXPECT_FALSE(QFile::exists(saving)) << "a save nobody holds the lock for was killed";
}

TEST_F(ListFileLockFileTest, aStoreWithoutAListFileShouldNotBeCreatedWhileTheLockIsHeld) {
    const QString path = m_dir.filePath(QStringLiteral("new.XML"));
    const TListFileLock otherProgram(path, 1s);
    try {
        TLocalSetInfo store(path, ShortLimit);
        FAIL() << "the store came into being";
    } catch (const EListFileError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("列表文件正被其他程序使用：") + path);
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ListFileLockFileTest, theLockShouldBeFreeAgainAndNothingLeftBesideTheListAfterEachOperation) {
    TLocalSetInfo store(m_path, ShortLimit);
    ASSERT_TRUE(store.LoadAll());
    EXPECT_EQ(QDir(QFileInfo(m_path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(m_path).fileName()});
    const TListFileLock next(m_path, ShortLimit);
    EXPECT_FALSE(next.TimedOut());
}

} // namespace
