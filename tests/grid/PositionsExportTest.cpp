// SPDX-License-Identifier: GPL-3.0-or-later
// The positions table's copy and CSV export.

#include "grid/PositionsExport.h"

#include <gtest/gtest.h>

namespace {

TPositionLine Line(const QString &code, const QString &name, const QString &profit) {
    TPositionLine line;
    line.Cells = QStringList(PositionColumnCount, QString());
    line.Signs = QList<int>(PositionColumnCount, 0);
    line.Cells[int(TPositionColumn::Code)] = code;
    line.Cells[int(TPositionColumn::Name)] = name;
    line.Cells[int(TPositionColumn::Profit)] = profit;
    return line;
}

TEST(PositionsExportTest, copiesTheChosenLinesUnderTheHeaderWithTypedTextsDefused) {
    const QList<TPositionLine> lines{Line(QStringLiteral("10011234"), QStringLiteral("=购"), QStringLiteral("-5.00")),
                                     Line(QStringLiteral("小计"), QStringLiteral("510050"), QStringLiteral("+96.00"))};
    const QStringList text = PositionsTabSeparated(lines, {1, 0}).split(u'\n');
    ASSERT_EQ(text.size(), 4); // header, two lines, the empty rest after the last "\n"
    EXPECT_EQ(text[0].split(u'\t'), PositionHeader());
    EXPECT_EQ(text[1].split(u'\t').mid(0, 3), (QStringList{QStringLiteral("10011234"), QStringLiteral("'=购"), QString()}));
    EXPECT_EQ(text[1].split(u'\t')[int(TPositionColumn::Profit)], QStringLiteral("-5.00")) << "a figure stays as shown";
    EXPECT_TRUE(text[2].startsWith(QStringLiteral("小计\t510050")));
    EXPECT_EQ(text[3], QString());
}

TEST(PositionsExportTest, csvHasAByteOrderMarkQuotingAndCrLf) {
    const QByteArray csv = PositionsCsv({Line(QStringLiteral("1"), QStringLiteral("a,\"b\""), QStringLiteral("+1.00"))});
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], PositionHeader().join(u','));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1,\"a,\"\"b\"\"\",,,,,+1.00,")));
}

} // namespace
