// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/TableSnapshot.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A store whose table holds two warrants; no list file is read or written.
struct SnapshotStore {
    SnapshotStore() : store(dir.path() + QStringLiteral("/QZ_Info.XML")) {
        store.Stocks[0].QZCode = QStringLiteral("580000");
        store.Stocks[1].QZCode = QStringLiteral("030002");
        store.Count = 2;
    }
    QTemporaryDir dir;
    TLocalSetInfo store;
};

// A store operation's change to the table: a price, a removed record, an added one.
void ChangeTable(TLocalSetInfo &store) {
    store.Stocks[0].ZXQZJG = 1.5;
    store.RemoveStock(1);
    store.Stocks[1].QZCode = QStringLiteral("031001");
    store.Count = 2;
}

TEST(TableSnapshotTest, shouldPutTheTableBackUnlessTheOperationWasWritten) {
    struct Row {
        const char *name;
        bool written;
        const char *secondCode; // after the snapshot has gone
        double firstPrice;
    };
    for (const Row &row : {Row{"not written", false, "030002", 0}, Row{"written", true, "031001", 1.5}}) {
        SCOPED_TRACE(row.name);
        SnapshotStore s;
        {
            TTableSnapshot before(s.store);
            ChangeTable(s.store);
            if (row.written)
                before.Keep();
        }
        EXPECT_EQ(s.store.Count, 2);
        EXPECT_EQ(s.store.Stocks[0].QZCode, QStringLiteral("580000"));
        EXPECT_EQ(s.store.Stocks[0].ZXQZJG, row.firstPrice);
        EXPECT_EQ(s.store.Stocks[1].QZCode, QString::fromLatin1(row.secondCode));
    }
}

TEST(TableSnapshotTest, shouldPutTheTableBackWhenTheOperationThrows) {
    SnapshotStore s;
    try {
        TTableSnapshot before(s.store);
        s.store.RemoveStock(0);
        throw std::runtime_error("list file not replaced");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(s.store.Count, 2);
    EXPECT_EQ(s.store.Stocks[0].QZCode, QStringLiteral("580000"));
    EXPECT_EQ(s.store.Stocks[1].QZCode, QStringLiteral("030002"));
}

} // namespace
