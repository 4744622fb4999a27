// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using CliCsvTest = CliFixture;

const QStringList Header = QString("\t权证名称\t权证昨收\t正股昨收\t最大涨幅\t今日最高\t今日跌幅\t行权价格\t"
                                   "内在价值\t时间价值\t价值偏离\t杠杆比例\t溢价比例\t隐含波动率\t正股信息\t计算方法")
                               .split(u'\t');

// The rows Python's csv module reads from `bytes` (opened as UTF-8 with a byte-order mark, as
// spreadsheet programs do), each a list of fields.
QList<QStringList> PythonCsvRows(const QByteArray &bytes) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, io, json, sys\n"
                                 "text = io.TextIOWrapper(sys.stdin.buffer, encoding='utf-8-sig', newline='')\n"
                                 "json.dump(list(csv.reader(text, strict=True)), sys.stdout)\n")});
    python.write(bytes);
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue &field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

TEST_F(CliCsvTest, roundTripsThroughPythonsCsvModuleWithTheHeaderAndTheGridsValues) {
    // GIVEN names holding a comma, quotation marks and a line break, and a calculated grid
    const QString path = m_dir.filePath(QStringLiteral("list.xml"));
    WriteFile(path, QStringLiteral(
                        "<?xml version=\"1.0\" encoding=\"gb2312\"?><r><StockInfo>"
                        "<PubInfo StockCount=\"2\"/>"
                        "<Stock1 QZName=\"宝钢,&quot;JTB1&quot;\" QZCode=\"580000\" GPName=\"宝&#10;钢\" "
                        "GPCode=\"600019\" QZLX=\"1\" SFLX=\"0\" XQJG=\"4.5\" XQBL=\"1\" ZXQZJG=\"1.2\" "
                        "ZXGPJG=\"5\"/>"
                        "<Stock2 QZName=\"鞍钢JTC1\" QZCode=\"030001\" GPName=\"鞍钢\" GPCode=\"000898\" "
                        "QZLX=\"0\" SFLX=\"1\" XQJG=\"3.2\" XQBL=\"1\" ZXQZJG=\"0.5\" ZXGPJG=\"3\"/>"
                        "</StockInfo></r>"));
    const QStringList common = {QStringLiteral("--file"), path, QStringLiteral("--calc")};

    // WHEN the grid is printed as CSV and as TSV
    const CliRun csv = Cli(QStringList{QStringLiteral("grid"), QStringLiteral("--format"),
                                       QStringLiteral("csv")} + common);
    const CliRun tsv = Cli(QStringList{QStringLiteral("grid")} + common);

    // THEN Python reads the CSV back as the header and the same 16 cells the TSV shows
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    EXPECT_TRUE(csv.outBytes.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> rows = PythonCsvRows(csv.outBytes);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], Header);
    EXPECT_EQ(rows[1].value(1), QStringLiteral("580000-宝钢,\"JTB1\""));
    EXPECT_EQ(rows[1].value(14), QStringLiteral("600019---宝\n钢"));
    EXPECT_EQ(rows[1].value(2), QStringLiteral("1.200"));
    EXPECT_EQ(rows[2].value(1), QStringLiteral("030001-鞍钢JTC1"));
    EXPECT_EQ(rows[2].value(15), QStringLiteral("深交所"));
    ASSERT_EQ(tsv.exitCode, 0);
    ASSERT_EQ(tsv.out.size(), 3);
    for (int row = 0; row < 3; ++row) {
        QStringList read = rows[row];
        read.replaceInStrings(QStringLiteral("\n"), QStringLiteral(" ")); // TSV shows a blank
        EXPECT_EQ(read, Fields(tsv.out[row]).mid(0, 16)) << "row " << row;
    }
    EXPECT_FALSE(Fields(tsv.out[1]).value(5).isEmpty()) << "the calculated columns are filled";
}

TEST_F(CliCsvTest, refusesAFormatItDoesNotKnow) {
    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--format"), QStringLiteral("xml")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("velmora-cli: --format must be tsv or csv, not \"xml\"\n"));
    EXPECT_EQ(run.out, QStringList());
}

} // namespace
