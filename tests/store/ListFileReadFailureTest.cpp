// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreTestSupport.h"
#include "store/uXMLControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

// List files the store must refuse to read, each with the store's message, which says why, and
// nothing changed.
struct BadFileCase {
    const char *name;
    QByteArray bytes;
    const char *reason; // in the brackets of "读取失败：<path>（<reason>）"
    bool exists = true; // false: no file at all
};

QByteArray Declared(const QByteArray &body) {
    return "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n" + body;
}

QByteArray WithNul() {
    static const char text[] = "<c><StockInfo><PubInfo StockCount=\"0\"/>\0</StockInfo></c>";
    return QByteArray(text, sizeof(text) - 1);
}

class ListFileReadFailureTest : public StoreFixture,
                                public ::testing::WithParamInterface<BadFileCase> {
protected:
    // Puts the bad file in place of the list file of a store that is in use.
    void Spoil() {
        if (GetParam().exists)
            WriteBytes(m_path, GetParam().bytes);
        else
            ASSERT_TRUE(QFile::remove(m_path));
    }
};

TEST_P(ListFileReadFailureTest, shouldReportTheFileAndChangeNothing) {
    TLocalSetInfo listStore(m_path);
    Spoil();
    const QByteArray before = ReadBytes(m_path);

    listStore.Count = 7;
    const bool loaded = listStore.LoadAll();
    const double rate = listStore.GetRiskFreeRate();
    QVariant value = QStringLiteral("kept");
    listStore.ReadValue(QStringLiteral("StockInfo"), QStringLiteral("Stock1"), QStringLiteral("QZName"), value);
    listStore.SetRiskFreeRate(0.02);
    listStore.SaveAllStocks();

    EXPECT_FALSE(loaded);
    EXPECT_EQ(listStore.Count, 0);
    EXPECT_DOUBLE_EQ(rate, 0);
    EXPECT_EQ(value, QVariant(QStringLiteral("kept")));
    const QString read = QStringLiteral("读取失败：%1（%2）").arg(m_path, QString::fromUtf8(GetParam().reason));
    const QString save = QStringLiteral("保存失败：%1（%2）").arg(m_path, QString::fromUtf8(GetParam().reason));
    EXPECT_EQ(m_messages, QStringList({read, read, read, save, save})) << m_messages.join(u'|').toStdString();
    EXPECT_EQ(QFile::exists(m_path), GetParam().exists);
    EXPECT_EQ(ReadBytes(m_path), before);
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, ListFileReadFailureTest,
    ::testing::Values(
        BadFileCase{"Missing", {}, "文件不存在", false},
        BadFileCase{"Empty", "", "没有根元素"},
        BadFileCase{"NotWellFormed", Declared("<configuration1><StockInfo></configuration1>"),
                    "第 2 行第 30 列：XML 格式错误"},
        BadFileCase{"Truncated", Declared("<configuration1><StockInfo><PubInfo StockCount=\"1"),
                    "第 2 行第 49 列：XML 格式错误"},
        BadFileCase{"NoRootElement", Declared("<!-- nothing -->\r\n"), "没有根元素"},
        BadFileCase{"DoctypeInsideRoot",
                    Declared("<c><!DOCTYPE c><StockInfo><PubInfo StockCount=\"0\"/></StockInfo></c>"),
                    "第 2 行第 4 列：XML 格式错误"},
        BadFileCase{"NulByte", Declared(WithNul()), "内容不是有效的 gb2312 文本"},
        // The declared encoding is the only one read, and a text must be valid in it.
        BadFileCase{"DeclaredLatin1", "<?xml version=\"1.0\" encoding=\"latin1\"?>\r\n"
                                      "<c><StockInfo><PubInfo StockCount=\"0\" wfxll=\"\xE5\xAE\x9D\xE9\x92\xA2\"/>"
                                      "</StockInfo></c>",
                    "不支持的编码 latin1"},
        BadFileCase{"DeclaredUtf16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                                     "<c><StockInfo><PubInfo StockCount=\"0\"/></StockInfo></c>",
                    "不支持的编码 UTF-16"},
        BadFileCase{"DeclaredUtf8HoldingGb2312",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                    "<c><StockInfo><PubInfo StockCount=\"0\" wfxll=\"\xB1\xA6\xB8\xD6\"/></StockInfo></c>",
                    "内容不是有效的 UTF-8 文本"},
        BadFileCase{"UndeclaredHoldingGb2312",
                    "<c><StockInfo><PubInfo StockCount=\"0\" wfxll=\"\xB1\xA6\xB8\xD6\"/></StockInfo></c>",
                    "内容不是有效的 UTF-8 文本"},
        BadFileCase{"ByteOrderMarkUnderGb2312", "\xEF\xBB\xBF" + Declared("<c><StockInfo><PubInfo "
                                                "StockCount=\"0\" wfxll=\"\xE5\xAE\x9D\"/></StockInfo></c>"),
                    "UTF-8 字节顺序标记与声明的编码 gb2312 矛盾"},
        BadFileCase{"Utf16WithByteOrderMark", QByteArray("\xFF\xFE<\0c\0/\0>\0", 10), "内容不是有效的 UTF-8 文本"},
        BadFileCase{"DeclarationAfterAComment",
                    "<!-- c --><?xml version=\"1.0\" encoding=\"latin1\"?>\r\n"
                    "<c><StockInfo><PubInfo StockCount=\"0\" wfxll=\"\xE5\xAE\x9D\xE9\x92\xA2\"/>"
                    "</StockInfo></c>",
                    "XML 声明不在文件开头或与编码不符"},
        BadFileCase{"SecondDeclaration",
                    "<?xml version=\"1.0\"?><?xml version=\"1.0\" encoding=\"latin1\"?>\r\n"
                    "<c><StockInfo><PubInfo StockCount=\"0\"/></StockInfo></c>",
                    "XML 声明不在文件开头或与编码不符"}),
    [](const auto &info) { return std::string(info.param.name); });

// Paths named as the list file that are no regular file. Reading one could never end (/dev/zero
// runs out of memory, a named pipe nobody writes to waits for ever), so each is a read failure.
struct SpecialFileCase {
    const char *name;
    // Makes the path in the temporary folder `dir`; an empty path when the machine cannot.
    std::function<QString(const QDir &dir)> make;
};

class SpecialFileTest : public StoreFixture,
                        public ::testing::WithParamInterface<SpecialFileCase> {};

TEST_P(SpecialFileTest, shouldBeAReadFailureThatEnds) {
    const QString path = GetParam().make(QDir(m_dir.path()));
    if (path.isEmpty())
        GTEST_SKIP() << "this machine cannot make " << GetParam().name;
    TLocalSetInfo store(path);

    EXPECT_FALSE(store.LoadAll());
    EXPECT_DOUBLE_EQ(store.GetRiskFreeRate(), 0);
    store.SetRiskFreeRate(0.02);

    const QString read = QStringLiteral("读取失败：%1（不是普通文件）").arg(path);
    EXPECT_EQ(m_messages, QStringList({read, read, QStringLiteral("保存失败：%1（不是普通文件）").arg(path)}));
    EXPECT_TRUE(QFileInfo(path).exists());
    EXPECT_FALSE(QFileInfo(path).isFile()) << "nothing was written in its place";
}

QString NamedPipe(const QDir &dir) {
    const QString path = dir.filePath(QStringLiteral("pipe.xml"));
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

QString LinkTo(const QDir &dir, const QString &target) {
    const QString path = dir.filePath(QStringLiteral("link.xml"));
    return QFileInfo::exists(target) && QFile::link(target, path) ? path : QString();
}

INSTANTIATE_TEST_SUITE_P(
    SpecialFiles, SpecialFileTest,
    ::testing::Values(
        SpecialFileCase{"DevZero",
                        [](const QDir &) {
                            return QFileInfo::exists(QStringLiteral("/dev/zero")) ? QStringLiteral("/dev/zero")
                                                                                 : QString();
                        }},
        SpecialFileCase{"LinkToDevZero", [](const QDir &dir) { return LinkTo(dir, QStringLiteral("/dev/zero")); }},
        SpecialFileCase{"NamedPipe", NamedPipe},
        SpecialFileCase{"LinkToNamedPipe", [](const QDir &dir) {
                            const QString pipe = NamedPipe(dir);
                            return pipe.isEmpty() ? QString() : LinkTo(dir, pipe);
                        }},
        SpecialFileCase{"Directory",
                        [](const QDir &dir) {
                            const QString path = dir.filePath(QStringLiteral("folder.xml"));
                            return QDir().mkdir(path) ? path : QString();
                        }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
