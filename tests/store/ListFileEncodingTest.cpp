// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ListFileError.h"
#include "StoreTestSupport.h"
#include "store/uXMLControl.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// Names as the user or a Windows program may write them, and the bytes the rewritten file must
// hold for them: GB2312 where it has the character, a character reference where it has not.
struct NameCase {
    const char *name;
    QString qzName;
    QByteArray stored;
};

class ListFileEncodingTest : public StoreFixture, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ListFileEncodingTest, aNameShouldSurviveASaveAndAReload) {
    const NameCase &c = GetParam();
    auto store = LoadedStore();
    store->Stocks[1].QZName = c.qzName;

    store->SaveStock(1);

    const QByteArray bytes = ReadBytes(m_path);
    EXPECT_TRUE(bytes.contains("QZName=\"" + c.stored + "\"")) << bytes.left(400).toStdString();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n"));
    EXPECT_TRUE(bytes.contains("\xB1\xA6\xB8\xD6JTB1")); // 宝钢JTB1 still GB2312
    EXPECT_TRUE(PassesXmllint(m_path));
    auto restarted = LoadedStore();
    EXPECT_EQ(restarted->Stocks[1].QZName, c.qzName);
    EXPECT_EQ(restarted->Stocks[0].QZName, QStringLiteral("宝钢JTB1"));
    EXPECT_EQ(restarted->Stocks[12].GPName, QStringLiteral("Ｇ万科Ａ"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ListFileEncodingTest,
    ::testing::Values(
        NameCase{"Gb2312", QStringLiteral("武钢JTB1"), "\xCE\xE4\xB8\xD6JTB1"},
        NameCase{"EuroSign", QStringLiteral("欧元€"), "\xC5\xB7\xD4\xAA&#8364;"},
        NameCase{"GbkOnlyCharacter", QStringLiteral("朱镕基"), "\xD6\xEC&#38229;\xBB\xF9"},
        NameCase{"BeyondTheBasicPlane", QStringLiteral("笑😀"), "\xD0\xA6&#128512;"},
        NameCase{"MiddleDot", QStringLiteral("A·B"), "A\xA1\xA4" "B"},
        NameCase{"EmDash", QStringLiteral("A—B"), "A\xA1\xAA" "B"},
        NameCase{"Markup", QStringLiteral("<&\">"), "&lt;&amp;&quot;>"}),
    [](const auto &info) { return std::string(info.param.name); });

// List files in the encodings the store reads, each as its XML declaration names it (or as XML
// reads a file without one): the names must load as written, and the next write must give the
// default file's GB2312 bytes again.
struct DeclaredEncodingCase {
    const char *name;
    const char *declaration; // replaces the default file's declaration; empty: none
    const char *encoding;    // how the text is written: "UTF-8" or "GB18030"
    bool byteOrderMark = false;
};

class DeclaredEncodingTest : public StoreFixture,
                             public ::testing::WithParamInterface<DeclaredEncodingCase> {};

TEST_P(DeclaredEncodingTest, shouldReadTheNamesAndWriteThemBackAsGb2312) {
    const DeclaredEncodingCase &c = GetParam();
    const QString text = DefaultTextWith(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n"),
        *c.declaration ? QString::fromLatin1(c.declaration) + QStringLiteral("\r\n") : QString());
    QStringEncoder encoder(c.encoding);
    QByteArray bytes = encoder.encode(text);
    if (c.byteOrderMark)
        bytes.prepend("\xEF\xBB\xBF");
    WriteBytes(m_path, bytes);

    auto store = LoadedStore();
    EXPECT_EQ(store->Stocks[0].QZName, QStringLiteral("宝钢JTB1"));
    EXPECT_EQ(store->Stocks[0].GPName, QStringLiteral("Ｇ宝钢"));
    EXPECT_EQ(store->Stocks[12].GPName, QStringLiteral("Ｇ万科Ａ"));
    EXPECT_EQ(store->Count, 15);

    // The window writes the rate at start-up.
    store->SetRiskFreeRate(0.018);

    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
    const QByteArray written = ReadBytes(m_path);
    EXPECT_TRUE(written.contains("QZName=\"\xB1\xA6\xB8\xD6JTB1\"")); // 宝钢JTB1 in GB2312
    // The same write over the default file itself gives the same bytes.
    const QString copy = m_dir.filePath(QStringLiteral("default.xml"));
    WriteBytes(copy, m_defaultBytes);
    TLocalSetInfo(copy).SetRiskFreeRate(0.018);
    EXPECT_EQ(written, ReadBytes(copy));
    EXPECT_EQ(LoadedStore()->Stocks[0].QZName, QStringLiteral("宝钢JTB1"));
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, DeclaredEncodingTest,
    ::testing::Values(
        DeclaredEncodingCase{"Gb2312", "<?xml version=\"1.0\" encoding=\"gb2312\"?>", "GB18030"},
        DeclaredEncodingCase{"GbkUpperCase", "<?xml version=\"1.0\" encoding=\"GBK\"?>", "GB18030"},
        DeclaredEncodingCase{"Gb18030", "<?xml version=\"1.0\" encoding=\"Gb18030\"?>", "GB18030"},
        DeclaredEncodingCase{"Utf8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>", "UTF-8"},
        DeclaredEncodingCase{"Utf8UpperCase", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "UTF-8"},
        DeclaredEncodingCase{"Utf8SingleQuotesAndBlanks",
                             "<?xml version='1.0'  encoding = 'utf-8' ?>", "UTF-8"},
        DeclaredEncodingCase{"DeclarationWithoutEncoding", "<?xml version=\"1.0\"?>", "UTF-8"},
        DeclaredEncodingCase{"NoDeclaration", "", "UTF-8"},
        DeclaredEncodingCase{"Utf8WithByteOrderMark", "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                             "UTF-8", true},
        DeclaredEncodingCase{"NoDeclarationWithByteOrderMark", "", "UTF-8", true}),
    [](const auto &info) { return std::string(info.param.name); });

using ListFileDeclarationTest = StoreFixture;

TEST_F(ListFileDeclarationTest, aFileFromWindowsInGbkShouldBeReadAndWrittenBackAsGb2312) {
    // GIVEN a file written elsewhere under another declaration, holding a GBK-only character
    WriteGbFile(m_path, DefaultTextWith(QStringLiteral("encoding=\"gb2312\""), QStringLiteral("encoding=\"GBK\""))
                            .replace(QStringLiteral("Ｇ鞍钢"), QStringLiteral("Ｇ镕钢")));
    auto store = LoadedStore();
    EXPECT_EQ(store->Stocks[9].GPName, QStringLiteral("Ｇ镕钢"));

    store->SetRiskFreeRate(0.02);

    const QByteArray bytes = ReadBytes(m_path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n"));
    EXPECT_TRUE(bytes.contains("GPName=\"\xA3\xC7&#38229;\xB8\xD6\""));
    EXPECT_TRUE(PassesXmllint(m_path));
    EXPECT_EQ(LoadedStore()->Stocks[9].GPName, QStringLiteral("Ｇ镕钢"));
}

TEST_F(ListFileDeclarationTest, aFileWithoutDeclarationShouldGetOne) {
    WriteGbFile(m_path, QStringLiteral("<c><StockInfo><PubInfo StockCount=\"0\"/></StockInfo></c>"));
    TLocalSetInfo store(m_path);
    store.SetRiskFreeRate(0.5);
    EXPECT_TRUE(ReadBytes(m_path).startsWith("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<c>"));
    EXPECT_TRUE(PassesXmllint(m_path));
}

// Element and attribute names cannot hold character references, so a save that would have to
// write one refuses and leaves the file as it was.
struct UnwritableNameCase {
    const char *label;
    QString extraElement;
};

class UnwritableNameTest : public StoreFixture,
                           public ::testing::WithParamInterface<UnwritableNameCase> {};

TEST_P(UnwritableNameTest, shouldRefuseTheWrite) {
    WriteGbFile(m_path, DefaultTextWith(QStringLiteral("    </StockInfo>"),
                                        GetParam().extraElement + QStringLiteral("\r\n    </StockInfo>")));
    const QByteArray before = ReadBytes(m_path);
    TLocalSetInfo store(m_path);
    EXPECT_DOUBLE_EQ(store.GetRiskFreeRate(), 0.018);

    EXPECT_THROW(store.SetRiskFreeRate(0.02), EListFileError);

    EXPECT_EQ(ReadBytes(m_path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Names, UnwritableNameTest,
    ::testing::Values(
        UnwritableNameCase{"ElementNameOutsideGb2312", QStringLiteral("      <镕 a=\"1\"/>")},
        // U+FEFF at a name's start, which a UTF-8 decoder takes for a byte order mark.
        UnwritableNameCase{"ElementNameStartingWithFeff", QStringLiteral("      <\uFEFFInfo a=\"1\"/>")},
        UnwritableNameCase{"AttributeNameStartingWithFeff", QStringLiteral("      <Note \uFEFFa=\"1\"/>")}),
    [](const ::testing::TestParamInfo<UnwritableNameCase> &info) { return std::string(info.param.label); });

} // namespace
