// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ListFileError.h"
#include "StoreTestSupport.h"
#include "store/uXMLControl.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>

namespace {

// Why the list file cannot be replaced.
enum class Fault {
    ReadOnly,
    DiskFull,
    // The file holds so many elements that its rewrite, indented one per line, would be over
    // 1 MiB: a file the store could not read back.
    RewriteOverOneMebibyte,
};

// One store operation that writes the file.
struct WriteCase {
    const char *name;
    std::function<void(TLocalSetInfo &)> run;
    std::function<QString(const QString &)> fileText; // the list file; null: the default file
    std::function<void(const TLocalSetInfo &)> after; // what must hold of the store afterwards
};

TStockInfo Warrant() {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("031001");
    stock.QZName = QStringLiteral("新钢JTB1");
    return stock;
}

const WriteCase WriteCases[] = {
    {"AddStock", [](TLocalSetInfo &s) { s.AddStock(Warrant()); }, nullptr,
     [](const TLocalSetInfo &s) {
         EXPECT_EQ(s.Count, 15); // the table is as before the add
         EXPECT_TRUE(s.Stocks[15].QZCode.isEmpty());
     }},
    {"SaveStock", [](TLocalSetInfo &s) { s.SaveStock(3); }, nullptr, nullptr},
    {"SaveAllStocks", [](TLocalSetInfo &s) { s.SaveAllStocks(); }, nullptr, nullptr},
    {"SavePrices", [](TLocalSetInfo &s) { s.SavePrices(3); }, nullptr, nullptr},
    {"SetRiskFreeRate", [](TLocalSetInfo &s) { s.SetRiskFreeRate(0.03); }, nullptr, nullptr},
    {"WriteValue",
     [](TLocalSetInfo &s) {
         s.WriteValue(QStringLiteral("StockInfo"), QStringLiteral("Stock2"), QStringLiteral("CBJ"), 2.5);
     },
     nullptr, nullptr},
    {"ReadValueCreatingAnElement",
     [](TLocalSetInfo &s) {
         QVariant value;
         s.ReadValue(QStringLiteral("StockInfo"), QStringLiteral("Stock61"), QStringLiteral("QZName"), value);
     },
     nullptr, nullptr},
    {"LoadAllCreatingAnElement", [](TLocalSetInfo &s) { s.LoadAll(); },
     [](const QString &text) {
         return WithAttribute(WithoutStockLines(text, 16, 60), QStringLiteral("PubInfo"),
                              QStringLiteral("StockCount"), QStringLiteral("16"));
     },
     nullptr},
};

class StoreWriteFailureTest
    : public ::testing::TestWithParam<std::tuple<Fault, WriteCase>> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        SetStoreMessageHandler([this](const QString &message) { m_messages << message; });
        m_folder = m_dir.filePath(QStringLiteral("list"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        if (CurrentFault() == Fault::DiskFull) {
            if (::mount("tmpfs", m_folder.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
                GTEST_SKIP() << "mounting a small tmpfs needs root: " << std::strerror(errno);
            m_mounted = true;
        }
        m_path = m_folder + QStringLiteral("/QZ_Info.XML");
        TLocalSetInfo creator(m_path);
        if (Case().fileText)
            WriteGbFile(m_path, Case().fileText(ReadGbFile(m_path)));
        if (CurrentFault() == Fault::RewriteOverOneMebibyte) {
            QString text = ReadGbFile(m_path);
            text.replace(QStringLiteral("</configuration1>"),
                         QStringLiteral("<a/>").repeated(250000) + QStringLiteral("</configuration1>"));
            WriteGbFile(m_path, text);
            ASSERT_LE(ReadBytes(m_path).size(), 1024 * 1024);
        }
        m_store = std::make_unique<TLocalSetInfo>(m_path);
        if (Case().name != std::string("LoadAllCreatingAnElement"))
            m_store->LoadAll();

        if (CurrentFault() == Fault::ReadOnly) {
            if (!SetImmutable(m_path, true))
                GTEST_SKIP() << "chattr +i is not possible here (needs root and a file system with "
                                "the immutable flag)";
            m_immutable = true;
        } else if (CurrentFault() == Fault::DiskFull) {
            FillDisk();
        }
        m_before = ReadBytes(m_path);
        m_filesBefore = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
    }

    void TearDown() override {
        if (m_immutable)
            SetImmutable(m_path, false);
        m_store.reset();
        if (m_mounted)
            ::umount2(m_folder.toLocal8Bit().constData(), MNT_DETACH);
        SetStoreMessageHandler(nullptr);
    }

    static Fault CurrentFault() { return std::get<0>(GetParam()); }
    static const WriteCase &Case() { return std::get<1>(GetParam()); }

    void FillDisk() {
        QFile filler(m_folder + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'x');
        while (filler.write(byte) == 1) {
        }
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_path;
    QStringList m_messages;
    std::unique_ptr<TLocalSetInfo> m_store;
    QByteArray m_before;
    QStringList m_filesBefore;
    bool m_mounted = false;
    bool m_immutable = false;
};

TEST_P(StoreWriteFailureTest, shouldRaiseAndLeaveTheFileAsItWas) {
    try {
        Case().run(*m_store);
        FAIL() << "the write did not fail";
    } catch (const EListFileError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("保存失败：") + m_path + u'（'))
            << error.what();
    }
    EXPECT_EQ(ReadBytes(m_path), m_before);
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files | QDir::Hidden), m_filesBefore); // no temporary file left
    EXPECT_TRUE(m_messages.isEmpty());
    if (Case().after)
        Case().after(*m_store);
}

std::string FaultName(Fault fault) {
    switch (fault) {
    case Fault::ReadOnly: return "ReadOnly_";
    case Fault::DiskFull: return "DiskFull_";
    case Fault::RewriteOverOneMebibyte: return "RewriteOverOneMebibyte_";
    }
    return {};
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreWriteFailureTest,
    ::testing::Combine(::testing::Values(Fault::ReadOnly, Fault::DiskFull, Fault::RewriteOverOneMebibyte),
                       ::testing::ValuesIn(WriteCases)),
    [](const auto &info) { return FaultName(std::get<0>(info.param)) + std::get<1>(info.param).name; });

class StoreCreationFailureTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const QString &path : m_immutable)
            SetImmutable(path, false);
    }
    QTemporaryDir m_dir;
    QStringList m_immutable;
};

TEST_F(StoreCreationFailureTest, shouldRaiseWhenTheFolderIsGone) {
    const QString path = m_dir.filePath(QStringLiteral("gone/QZ_Info.XML"));
    try {
        TLocalSetInfo store(path);
        FAIL() << "the store came into being";
    } catch (const EListFileError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("保存失败：") + path + u'（'));
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(StoreCreationFailureTest, shouldRaiseWhenTheFolderIsReadOnly) {
    const QString folder = m_dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    if (!SetImmutable(folder, true))
        GTEST_SKIP() << "chattr +i is not possible here";
    m_immutable << folder;
    EXPECT_THROW(TLocalSetInfo(folder + QStringLiteral("/QZ_Info.XML")), EListFileError);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(StoreCreationFailureTest, CreateDefaultFileShouldRaiseAndKeepAReadOnlyFile) {
    const QString path = m_dir.filePath(QStringLiteral("QZ_Info.XML"));
    WriteGbFile(path, QStringLiteral("<mine/>"));
    TLocalSetInfo store(path);
    if (!SetImmutable(path, true))
        GTEST_SKIP() << "chattr +i is not possible here";
    m_immutable << path;
    EXPECT_THROW(store.CreateDefaultFile(path), EListFileError);
    EXPECT_EQ(ReadBytes(path), QByteArray("<mine/>"));
}

} // namespace
