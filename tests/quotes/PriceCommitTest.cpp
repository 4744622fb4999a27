// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImmutableFile.h"
#include "quotes/PriceCommit.h"
#include "store/uXMLControl.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

// Two warrants, 580000 on 600000 and 10008123 on 510050, priced 9 and 19 in the table and the file.
class PriceCommitTest : public testing::Test {
protected:
    void SetUp() override {
        SetStoreMessageHandler([this](const QString &message) { m_messages << message; });
        m_store = std::make_unique<TLocalSetInfo>(ListFile());
        m_store->LoadAll();
        const QStringList warrants{QStringLiteral("580000"), QStringLiteral("10008123")};
        const QStringList stocks{QStringLiteral("600000"), QStringLiteral("510050")};
        for (int i = 0; i < 2; ++i) {
            m_store->Stocks[i].QZCode = warrants[i];
            m_store->Stocks[i].GPCode = stocks[i];
            m_store->Stocks[i].ZXQZJG = 9;
            m_store->Stocks[i].ZXGPJG = 19;
            m_store->Stocks[i].HYQJSJ.reset();
        }
        m_store->Count = 2;
        m_store->SaveAllStocks();
    }
    void TearDown() override { SetStoreMessageHandler({}); }

    QString ListFile() const { return m_dir.path() + QStringLiteral("/QZ_Info.XML"); }
    // The store as a new reader finds the file.
    std::unique_ptr<TLocalSetInfo> Reread() const {
        auto reader = std::make_unique<TLocalSetInfo>(ListFile());
        reader->LoadAll();
        return reader;
    }
    std::vector<TArrivedPrices> BothArrived() const {
        return {{0, QStringLiteral("580000"), QStringLiteral("600000"), 1.5, 8.25, std::nullopt, std::nullopt, std::nullopt},
                {1, QStringLiteral("10008123"), QStringLiteral("510050"), 0.1301, std::nullopt, 0.1234, 2.641, std::nullopt}};
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TLocalSetInfo> m_store;
    QStringList m_messages;
    int m_dropped = -1;
};

// Another program removed the first warrant from the file after the requests went out, which moved
// the second one up: the second's prices go to the row that holds it now, the first's are dropped
// and counted, and no price lands in another warrant's row.
TEST_F(PriceCommitTest, writesGoToTheRowsThatHoldTheWarrantNow) {
    {
        auto other = Reread();
        ASSERT_TRUE(other->RemoveStocks({0}));
    }
    std::exception_ptr error;
    EXPECT_EQ(CommitPrices(*m_store, BothArrived(), error, m_dropped), TCommitResult::Written);

    EXPECT_EQ(m_dropped, 1);
    const auto file = Reread();
    ASSERT_EQ(file->Count, 1);
    EXPECT_EQ(file->Stocks[0].QZCode, QStringLiteral("10008123"));
    EXPECT_EQ(file->Stocks[0].ZXQZJG, 0.1301);
    EXPECT_EQ(file->Stocks[0].HYQJSJ, 0.1234);
    EXPECT_FALSE(error);
}

TEST_F(PriceCommitTest, writesOnlyWhatArrivedInOneOperation) {
    std::exception_ptr error;
    EXPECT_EQ(CommitPrices(*m_store, BothArrived(), error, m_dropped), TCommitResult::Written);

    const auto file = Reread();
    for (const TLocalSetInfo *store : {m_store.get(), file.get()}) {
        EXPECT_EQ(store->Stocks[0].ZXQZJG, 1.5);
        EXPECT_EQ(store->Stocks[0].ZXGPJG, 8.25);
        EXPECT_EQ(store->Stocks[1].ZXQZJG, 0.1301);
        EXPECT_EQ(store->Stocks[1].ZXGPJG, 19) << "its stock's price did not arrive";
        EXPECT_EQ(store->Stocks[1].HYQJSJ, 0.1234);
        EXPECT_EQ(store->Stocks[1].BDQSPJ, 2.641);
    }
    EXPECT_FALSE(error);
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(m_dropped, 0);
}

TEST_F(PriceCommitTest, aWarrantReplacedSinceItsRequestsKeepsItsRecord) {
    m_store->Stocks[0].QZCode = QStringLiteral("580999");
    std::exception_ptr error;
    EXPECT_EQ(CommitPrices(*m_store, BothArrived(), error, m_dropped), TCommitResult::Written);
    EXPECT_EQ(m_store->Stocks[0].ZXQZJG, 9);
    EXPECT_EQ(Reread()->Stocks[0].ZXQZJG, 9);
    EXPECT_EQ(m_store->Stocks[1].ZXQZJG, 0.1301);
}

TEST_F(PriceCommitTest, nothingArrivedWritesNothing) {
    QFile::remove(ListFile()); // a write would fail
    TArrivedPrices none;
    none.WarrantCode = QStringLiteral("580000");
    none.StockCode = QStringLiteral("600000");
    std::exception_ptr error;
    EXPECT_EQ(CommitPrices(*m_store, {none}, error, m_dropped), TCommitResult::Written);
    EXPECT_TRUE(m_messages.isEmpty());
}

// The store refuses the write: the file is gone (it cannot be read to save), or immutable (it
// cannot be replaced). Every record goes back as it was.
TEST_F(PriceCommitTest, aRefusedWritePutsEveryRecordBack) {
    struct Row {
        const char *name;
        TCommitResult result;
    };
    for (const Row row : {Row{"Vanished", TCommitResult::SaveRefused}, Row{"Immutable", TCommitResult::WriteFailed}}) {
        SCOPED_TRACE(row.name);
        std::optional<ImmutableFile> immutable;
        if (row.result == TCommitResult::SaveRefused) {
            ASSERT_TRUE(QFile::rename(ListFile(), ListFile() + QStringLiteral(".aside")));
        } else {
            immutable.emplace(ListFile());
            if (!immutable->Ok())
                GTEST_SKIP() << "chattr +i is not available here";
        }
        std::exception_ptr error;

        EXPECT_EQ(CommitPrices(*m_store, BothArrived(), error, m_dropped), row.result);

        EXPECT_EQ(bool(error), row.result == TCommitResult::WriteFailed);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(m_store->Stocks[i].ZXQZJG, 9);
            EXPECT_EQ(m_store->Stocks[i].ZXGPJG, 19);
        }
        EXPECT_FALSE(m_store->Stocks[1].HYQJSJ);
        EXPECT_EQ(m_store->Count, 2);
        if (row.result == TCommitResult::SaveRefused) {
            ASSERT_TRUE(QFile::rename(ListFile() + QStringLiteral(".aside"), ListFile()));
        }
    }
}

} // namespace
