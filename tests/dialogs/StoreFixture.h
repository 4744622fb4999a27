// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/uXMLControl.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Points the global store LocalSetInfo at a fresh list file (the 15 built-in warrants) in a
// temporary folder, and records the store's messages instead of showing them.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        SetStoreMessageHandler([this](const QString &message) { m_storeMessages.append(message); });
        LocalSetInfo = new TLocalSetInfo(ListPath());
        LocalSetInfo->LoadAll();
        ASSERT_EQ(LocalSetInfo->Count, 15);
    }

    void TearDown() override {
        delete LocalSetInfo;
        LocalSetInfo = nullptr;
        SetStoreMessageHandler({});
    }

    QString ListPath() const { return m_dir.filePath(QStringLiteral("QZ_Info.XML")); }

    QByteArray ListBytes() const {
        QFile file(ListPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The list as the next start of the application reads it.
    std::unique_ptr<TLocalSetInfo> Restart() const {
        auto store = std::make_unique<TLocalSetInfo>(ListPath());
        store->LoadAll();
        return store;
    }

    // A warrant that passes every input check.
    static TStockInfo ValidStock(const QString &code) {
        TStockInfo stock;
        stock.QZCode = code;
        stock.QZName = QStringLiteral("测试JTB1");
        stock.GPCode = QStringLiteral("600000");
        stock.GPName = QStringLiteral("浦发银行");
        stock.XQJG = 5;
        stock.XQBL = 1;
        stock.XQRQ = 40000;
        stock.JGBDL = 0.3;
        stock.PriceValid = true;
        return stock;
    }

    QTemporaryDir m_dir;
    QStringList m_storeMessages;
};
