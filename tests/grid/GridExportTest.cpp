// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridExport.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char *name;
    QStringList fields;
    const char *csv;
    const char *tsv;
};

void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }

class GridExportLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(GridExportLineTest, quotesCsvAndKeepsTsvOnOneLine) {
    EXPECT_EQ(CsvLine(GetParam().fields), QString::fromUtf8(GetParam().csv));
    EXPECT_EQ(TabSeparatedLine(GetParam().fields), QString::fromUtf8(GetParam().tsv));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, GridExportLineTest,
    testing::Values(
        LineCase{"plain", {"1", "580000-宝钢JTB1", "0.000"}, "1,580000-宝钢JTB1,0.000",
                 "1\t580000-宝钢JTB1\t0.000"},
        LineCase{"empty", {"", "", ""}, ",,", "\t\t"},
        LineCase{"comma", {"a,b", "c"}, "\"a,b\",c", "a,b\tc"},
        LineCase{"quote", {"say \"hi\"", "x"}, "\"say \"\"hi\"\"\",x", "say \"hi\"\tx"},
        LineCase{"line breaks", {"a\r\nb", "c\nd"}, "\"a\r\nb\",\"c\nd\"", "a  b\tc d"},
        LineCase{"tab", {"a\tb"}, "a\tb", "a b"},
        LineCase{"blanks kept unquoted", {" a ", "50.00%"}, " a ,50.00%", " a \t50.00%"}),
    [](const testing::TestParamInfo<LineCase> &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A grid of 3 columns: the header row and two warrants, one name holding a comma.
class GridExportTest : public testing::Test {
protected:
    void SetUp() override {
        grid.SetColCount(3);
        grid.SetRowCount(3);
        const QStringList rows[] = {{"", "权证名称", "计算方法"},
                                    {"1", "580000-宝钢,JTB1", "上交所"},
                                    {"2", "030001-鞍钢JTC1", "深交所"}};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                grid.SetCell(col, row, rows[row][col]);
    }

    TGridModel grid;
};

TEST_F(GridExportTest, csvStartsWithTheByteOrderMarkAndEndsEveryLineWithCrLf) {
    EXPECT_EQ(GridCsv(grid), QByteArray("\xEF\xBB\xBF") +
                                 QStringLiteral(",权证名称,计算方法\r\n"
                                                "1,\"580000-宝钢,JTB1\",上交所\r\n"
                                                "2,030001-鞍钢JTC1,深交所\r\n")
                                     .toUtf8());
}

TEST_F(GridExportTest, tabSeparatedRowsPutTheHeaderFirstAndTheRowsInOrder) {
    EXPECT_EQ(GridRowsTabSeparated(grid, {2, 1}),
              QStringLiteral("\t权证名称\t计算方法\n1\t580000-宝钢,JTB1\t上交所\n2\t030001-鞍钢JTC1\t深交所\n"));
}

// A typed text -> how a spreadsheet gets it.
class SpreadsheetTextTest : public testing::TestWithParam<std::pair<const char *, const char *>> {};

TEST_P(SpreadsheetTextTest, formulaLikeStartGetsAnApostrophe) {
    EXPECT_EQ(SpreadsheetText(QString::fromUtf8(GetParam().first)), QString::fromUtf8(GetParam().second));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SpreadsheetTextTest,
    testing::Values(std::pair{"=HYPERLINK(\"x\")", "'=HYPERLINK(\"x\")"}, std::pair{"+1", "'+1"},
                    std::pair{"-580000-x", "'-580000-x"}, std::pair{"@SUM(A1)", "'@SUM(A1)"},
                    std::pair{"\tx", "'\tx"}, std::pair{"\rx", "'\rx"},
                    std::pair{"580000-宝钢JTB1", "580000-宝钢JTB1"}, std::pair{"", ""},
                    std::pair{"a=b", "a=b"}, std::pair{" =x", " =x"}));

// A full-width grid whose typed texts look like formulas, beside a computed "-4.44%".
TEST(GridExportTypedTextsTest, csvAndCopiedRowsGuardTheTypedColumnsOnly) {
    TGridModel grid;
    grid.SetColCount(StockGridColumns);
    grid.SetRowCount(2);
    for (int col = 0; col < StockGridColumns; ++col)
        grid.SetCell(col, 0, ColumnTitle(TGridColumn(col)));
    grid.SetCell(TGridColumn::Index, 1, QStringLiteral("1"));
    grid.SetCell(TGridColumn::WarrantName, 1, QStringLiteral("=1+1-宝钢"));
    grid.SetCell(TGridColumn::Rise, 1, QStringLiteral("-4.44%"));
    grid.SetCell(TGridColumn::Premium, 1, QStringLiteral("+1.00%"));
    grid.SetCell(TGridColumn::StockInfo, 1, QStringLiteral("@600019---宝钢"));

    const QStringList cells = GridRowExportCells(grid, 1);
    EXPECT_EQ(cells[ColumnIndex(TGridColumn::WarrantName)], "'=1+1-宝钢");
    EXPECT_EQ(cells[ColumnIndex(TGridColumn::StockInfo)], "'@600019---宝钢");
    EXPECT_EQ(cells[ColumnIndex(TGridColumn::Rise)], "-4.44%") << "a computed column is as shown";
    EXPECT_EQ(cells[ColumnIndex(TGridColumn::Premium)], "+1.00%");
    EXPECT_EQ(GridRowExportCells(grid, 0), GridRowCells(grid, 0)) << "the header row is as shown";

    const QString csv = QString::fromUtf8(GridCsv(grid));
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\n1,'=1+1-宝钢,,,-4.44%,"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral(",'@600019---宝钢,\r\n"))) << csv.toStdString();
    const QString copied = GridRowsTabSeparated(grid, {1});
    EXPECT_TRUE(copied.contains(QStringLiteral("\n1\t'=1+1-宝钢\t\t\t-4.44%\t"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("\t'@600019---宝钢\t\n"))) << copied.toStdString();
}

} // namespace
