// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreTestSupport.h"
#include "store/uXMLControl.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// The default list file line by line, as the format fixes it (blanks included).
QStringList ExpectedLines() {
    QStringList lines{
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>",
        "<configuration1>",
        "    <StockInfo>",
        "      <PubInfo StockCount=\"15\" wfxll=\"0.018\"/>",
        "      <Stock1 QZName=\"宝钢JTB1\" QZCode=\"580000\" GPName=\"Ｇ宝钢\" GPCode=\"600019\" QZLX=\"0\" XQJG=\"4.5\" XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.2936\" CBJ=\"0\" SFLX=\"0\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock2 QZName=\"武钢JTB1\" QZCode=\"580001\" GPName=\"Ｇ武钢\" GPCode=\"600005\" QZLX=\"0\" XQJG=\"2.9\" XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\"  CBJ=\"0\" SFLX=\"0\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock3 QZName=\"包钢JTB1\" QZCode=\"580002\" GPName=\"Ｇ包钢\" GPCode=\"600010\" QZLX=\"0\" XQJG=\"2\"   XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\" CBJ=\"0\"  SFLX=\"0\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock4 QZName=\"邯钢JTB1\" QZCode=\"580003\" GPName=\"Ｇ邯钢\" GPCode=\"600001\" QZLX=\"0\" XQJG=\"2.8\" XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\" CBJ=\"0\"  SFLX=\"0\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock5 QZName=\"包钢JTP1\" QZCode=\"580995\" GPName=\"Ｇ包钢\"   GPCode=\"600010\" QZLX=\"1\" XQJG=\"2\"    XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\" CBJ=\"0\"  SFLX=\"0\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock6 QZName=\"沪场JTP1\" QZCode=\"580996\" GPName=\"上海机场\" GPCode=\"600009\" QZLX=\"1\" XQJG=\"13.6\" XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\" CBJ=\"0\"  SFLX=\"0\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock7 QZName=\"招行CMP1\" QZCode=\"580997\" GPName=\"Ｇ招行\"   GPCode=\"600036\" QZLX=\"1\" XQJG=\"5.65\" XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\" CBJ=\"0\"  SFLX=\"0\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock8 QZName=\"机场JTP1\" QZCode=\"580998\" GPName=\"Ｇ穗机场\" GPCode=\"600004\" QZLX=\"1\" XQJG=\"7\"    XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\" CBJ=\"0\"  SFLX=\"0\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock9 QZName=\"武钢JTP1\" QZCode=\"580999\" GPName=\"Ｇ武钢\"   GPCode=\"600005\" QZLX=\"1\" XQJG=\"3.13\" XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\" CBJ=\"0\"  SFLX=\"0\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock10 QZName=\"鞍钢JTC1\" QZCode=\"030001\" GPName=\"Ｇ鞍钢\"   GPCode=\"000898\" QZLX=\"0\" XQJG=\"3.6\"  XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\" CBJ=\"0\"  SFLX=\"1\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock11 QZName=\"五粮YGC1\" QZCode=\"030002\" GPName=\"Ｇ五粮液\" GPCode=\"000858\" QZLX=\"0\" XQJG=\"6.93\" XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\" CBJ=\"0\"  SFLX=\"1\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock12 QZName=\"钢钒PGP1\" QZCode=\"038001\" GPName=\"Ｇ新钢钒\" GPCode=\"000629\" QZLX=\"1\" XQJG=\"4.85\" XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\" CBJ=\"0\"  SFLX=\"1\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock13 QZName=\"万科HRP1\" QZCode=\"038002\" GPName=\"Ｇ万科Ａ\" GPCode=\"000002\" QZLX=\"1\" XQJG=\"3.73\" XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\" CBJ=\"0\"  SFLX=\"1\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock14 QZName=\"华菱JTP1\" QZCode=\"038003\" GPName=\"Ｇ华菱\"   GPCode=\"000932\" QZLX=\"1\" XQJG=\"4.9\"  XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\" CBJ=\"0\"  SFLX=\"1\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
        "      <Stock15 QZName=\"五粮YGP1\" QZCode=\"038004\" GPName=\"Ｇ五粮液\" GPCode=\"000858\" QZLX=\"1\" XQJG=\"7.96\" XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.5\" CBJ=\"0\"  SFLX=\"1\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>",
    };
    for (int n = 16; n <= 60; ++n)
        lines << QStringLiteral("      <Stock%1 QZName=\"\" QZCode=\"\" GPName=\"\" GPCode=\"\" "
                                "QZLX=\"0\" XQJG=\"0.0\" XQBL=\"1\" XQRQ=\"2006-1-1\" "
                                "JGBDL=\"0.2936\" CBJ=\"0\" SFLX=\"0\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>")
                     .arg(n);
    lines << "    </StockInfo>" << "</configuration1>";
    return lines;
}

class DefaultListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_oldDataHome); }

    QTemporaryDir m_dir;
    QByteArray m_oldDataHome;
};

TEST_F(DefaultListFileTest, shouldWriteThe66LinesInGb2312WhenTheDataFolderIsEmpty) {
    // GIVEN an empty data folder (not even created yet)
    const QString dataDir = m_dir.filePath(QStringLiteral("data/velmora"));
    ASSERT_FALSE(QFileInfo::exists(dataDir));

    // WHEN the store starts with its default place
    TLocalSetInfo store;

    // THEN the folder and the default file exist, byte for byte
    EXPECT_EQ(store.FileName(), dataDir + QStringLiteral("/QZ_Info.XML"));
    const QByteArray bytes = ReadBytes(store.FileName());
    QStringEncoder gb2312("GB2312");
    const QByteArray expected = gb2312.encode(ExpectedLines().join(QStringLiteral("\r\n")) +
                                              QStringLiteral("\r\n"));
    ASSERT_FALSE(gb2312.hasError());
    EXPECT_EQ(bytes.size(), 9967);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.count("\r\n"), 66);
    EXPECT_EQ(bytes.count('\n'), 66);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n")); // no BOM
    EXPECT_TRUE(bytes.endsWith("</configuration1>\r\n"));
    EXPECT_TRUE(bytes.contains("\xB1\xA6\xB8\xD6")); // 宝钢
    EXPECT_TRUE(bytes.contains("\xA3\xC7\xB1\xA6\xB8\xD6")); // Ｇ宝钢
    EXPECT_TRUE(bytes.contains("\xA3\xC1\"")); // the Ａ ending Ｇ万科Ａ
    EXPECT_TRUE(PassesXmllint(store.FileName()));
}

TEST_F(DefaultListFileTest, shouldKeepAnExistingFile) {
    const QString path = m_dir.filePath(QStringLiteral("QZ_Info.XML"));
    WriteGbFile(path, QStringLiteral("<r/>"));
    TLocalSetInfo store(path);
    EXPECT_EQ(ReadBytes(path), QByteArray("<r/>"));
}

TEST_F(DefaultListFileTest, CreateDefaultFileShouldReplaceAnyFileThere) {
    const QString path = m_dir.filePath(QStringLiteral("QZ_Info.XML"));
    WriteGbFile(path, QStringLiteral("<r/>"));
    TLocalSetInfo store(path);
    EXPECT_TRUE(store.CreateDefaultFile(path));
    EXPECT_EQ(ReadBytes(path).size(), 9967);
}

} // namespace
