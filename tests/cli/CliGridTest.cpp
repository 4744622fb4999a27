// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliFixture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using CliGridTest = CliFixture;

TEST_F(CliGridTest, shouldCreateTheDefaultFileAndPrintFifteenWarrants) {
    const CliRun run = Cli({QStringLiteral("grid")});

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QString());
    QFile file(DataFile());
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.size(), 9967);
    ASSERT_EQ(run.out.size(), 16);
    EXPECT_EQ(Fields(run.out[0]),
              QString("\t权证名称\t权证昨收\t正股昨收\t最大涨幅\t今日最高\t今日跌幅\t行权价格\t内在价值\t"
                      "时间价值\t价值偏离\t杠杆比例\t溢价比例\t隐含波动率\t正股信息\t计算方法\tPriceValid")
                  .split(u'\t'));
    EXPECT_EQ(Fields(run.out[1]), QString("1\t580000-宝钢JTB1\t0.000\t0.000\t\t\t\t4.500\t\t\t\t\t\t\t"
                                          "600019---Ｇ宝钢\t上交所\t1")
                                      .split(u'\t'));
    EXPECT_EQ(Fields(run.out[10]).value(15), "深交所");
    EXPECT_EQ(Fields(run.out[10]).value(1), "030001-鞍钢JTC1");
    for (const QString &line : run.out)
        EXPECT_EQ(Fields(line).size(), 17) << line.toStdString();
}

TEST_F(CliGridTest, shouldReadTheFileNamedByFile) {
    const QString path = m_dir.filePath(QStringLiteral("mine.xml"));
    WriteFile(path, QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?><r><StockInfo>"
                                   "<PubInfo StockCount=\"1\"/><Stock1 QZName=\"名\" QZCode=\"1\" "
                                   "GPName=\"股\" GPCode=\"2\" QZLX=\"1\" XQJG=\"2.0625\"/></StockInfo></r>"));

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path});

    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.out.size(), 2);
    EXPECT_EQ(Fields(run.out[1]),
              QString("1\t1-名\t0.000\t0.000\t\t\t\t2.063\t\t\t\t\t\t\t2---股\t深交所\t1").split(u'\t'));
    EXPECT_FALSE(QFile::exists(DataFile()));
}

TEST_F(CliGridTest, shouldCalculateWhenAskedAndWarnAboutUnusablePrices) {
    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--calc")});

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("操作提示：红色标识的权证价格有误")));
    ASSERT_EQ(run.out.size(), 16);
    EXPECT_EQ(Fields(run.out[1]).value(16), "0"); // the default prices are 0
}

TEST_F(CliGridTest, shouldFailWithTheStoresMessageWhenTheFileCannotBeRead) {
    const QString path = m_dir.filePath(QStringLiteral("broken.xml"));
    WriteFile(path, QStringLiteral("<r><StockInfo></r>"));
    const QString before = ReadFile(path);

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("读取失败：%1（第 1 行第 17 列：XML 格式错误）\n").arg(path));
    EXPECT_EQ(run.out, QStringList());
    EXPECT_EQ(ReadFile(path), before);
}

// A list file that is no regular file: the tool must end with the store's message, not read
// /dev/zero until memory runs out or wait for ever on a named pipe.
class CliSpecialFileTest : public CliGridTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(CliSpecialFileTest, shouldFailWithTheStoresMessage) {
    QString path = QString::fromLatin1(GetParam());
    if (path == QStringLiteral("pipe")) {
        path = m_dir.filePath(QStringLiteral("pipe.xml"));
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            GTEST_SKIP() << "mkfifo is not available here";
    } else if (!QFileInfo::exists(path)) {
        GTEST_SKIP() << path.toStdString() << " is not available here";
    }

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("读取失败：%1（不是普通文件）\n").arg(path));
    EXPECT_EQ(run.out, QStringList());
}

INSTANTIATE_TEST_SUITE_P(SpecialFiles, CliSpecialFileTest, ::testing::Values("/dev/zero", "pipe"),
                         [](const auto &info) {
                             return std::string(info.param[0] == '/' ? "DevZero" : "NamedPipe");
                         });

TEST_F(CliGridTest, shouldFailWithTheMessageWhenTheFileCannotBeCreated) {
    const QString path = m_dir.filePath(QStringLiteral("gone/QZ_Info.XML"));

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("保存失败：") + path)) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringList());
}

TEST_F(CliGridTest, shouldFailWithTheMessageWhenAWarrantCannotBeRead) {
    const QString text = DefaultText();
    WriteFile(DataFile(), QString(text).replace(QStringLiteral("<Stock2 QZName=\"武钢JTB1\""),
                                                QStringLiteral("<Stock2")));

    const CliRun run = Cli({QStringLiteral("grid")});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("读取失败：%1（Stock2 缺少 QZName）\n").arg(DataFile()));
    EXPECT_EQ(run.out, QStringList());
}

struct UsageCase {
    const char *name;
    QStringList arguments;
    int exitCode;
    const char *expectedOut; // a text standard output contains
};

class CliUsageTest : public CliGridTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageTest, shouldAnswerLikeAnyQtTool) {
    const CliRun run = Cli(GetParam().arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_TRUE(run.out.join(u'\n').contains(QString::fromUtf8(GetParam().expectedOut)))
        << run.out.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(DataFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Usage, CliUsageTest,
    ::testing::Values(UsageCase{"Help", {"--help"}, 0, "--file <PATH>"},
                      UsageCase{"Version", {"--version"}, 0, "velmora-cli 1.5.0"},
                      UsageCase{"NoCommand", {}, 1, ""},
                      UsageCase{"UnknownCommand", {"list"}, 1, ""},
                      UsageCase{"UnknownOption", {"grid", "--nope"}, 1, ""},
                      UsageCase{"HelpNamesTheRefresh", {"--help"}, 0, "--quote-server <URL>"},
                      UsageCase{"QuoteServerWithoutRefresh",
                                {"grid", "--quote-server", "http://127.0.0.1:9"}, 1, ""},
                      UsageCase{"QuoteServerNotHttp",
                                {"grid", "--refresh", "--quote-server", "file:///etc/passwd#"}, 1, ""},
                      UsageCase{"QuoteServerWithoutScheme",
                                {"grid", "--refresh", "--quote-server", "127.0.0.1:8765"}, 1, ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
