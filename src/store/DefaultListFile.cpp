// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/DefaultListFile.h"

#include "store/ListFileCodec.h"

#include <QString>
#include <QStringList>

#include <iterator>

namespace {

// One built-in warrant. The blank counts keep the column alignment of the original file's
// hand-aligned lines; the four attributes named are the only ones with more than one blank before.
struct BuiltInWarrant {
    const char *qzName;
    const char *qzCode;
    const char *gpName;
    const char *gpCode;
    const char *qzlx;
    const char *xqjg;
    const char *jgbdl;
    const char *sflx;
    int blanksBeforeGpCode;
    int blanksBeforeXqbl;
    int blanksBeforeCbj;
    int blanksBeforeSflx;
};

// "Ｇ" and "Ａ" are the full-width capitals of GB2312 (A3 C7, A3 C1).
constexpr BuiltInWarrant BuiltInWarrants[] = {
    {"宝钢JTB1", "580000", "Ｇ宝钢", "600019", "0", "4.5", "0.2936", "0", 1, 1, 1, 1},
    {"武钢JTB1", "580001", "Ｇ武钢", "600005", "0", "2.9", "0.5", "0", 1, 1, 2, 1},
    {"包钢JTB1", "580002", "Ｇ包钢", "600010", "0", "2", "0.5", "0", 1, 3, 1, 2},
    {"邯钢JTB1", "580003", "Ｇ邯钢", "600001", "0", "2.8", "0.5", "0", 1, 1, 1, 2},
    {"包钢JTP1", "580995", "Ｇ包钢", "600010", "1", "2", "0.5", "0", 3, 4, 1, 2},
    {"沪场JTP1", "580996", "上海机场", "600009", "1", "13.6", "0.5", "0", 1, 1, 1, 2},
    {"招行CMP1", "580997", "Ｇ招行", "600036", "1", "5.65", "0.5", "0", 3, 1, 1, 2},
    {"机场JTP1", "580998", "Ｇ穗机场", "600004", "1", "7", "0.5", "0", 1, 4, 1, 2},
    {"武钢JTP1", "580999", "Ｇ武钢", "600005", "1", "3.13", "0.5", "0", 3, 1, 1, 2},
    {"鞍钢JTC1", "030001", "Ｇ鞍钢", "000898", "0", "3.6", "0.5", "1", 3, 2, 1, 2},
    {"五粮YGC1", "030002", "Ｇ五粮液", "000858", "0", "6.93", "0.5", "1", 1, 1, 1, 2},
    {"钢钒PGP1", "038001", "Ｇ新钢钒", "000629", "1", "4.85", "0.5", "1", 1, 1, 1, 2},
    {"万科HRP1", "038002", "Ｇ万科Ａ", "000002", "1", "3.73", "0.5", "1", 1, 1, 1, 2},
    {"华菱JTP1", "038003", "Ｇ华菱", "000932", "1", "4.9", "0.5", "1", 3, 2, 1, 2},
    {"五粮YGP1", "038004", "Ｇ五粮液", "000858", "1", "7.96", "0.5", "1", 1, 1, 1, 2},
};

constexpr int BuiltInCount = int(std::size(BuiltInWarrants));
constexpr int ElementCount = 60;

QString Attribute(int blanks, const char *name, const char *value) {
    return QString(blanks, u' ') + QString::fromUtf8(name) + QStringLiteral("=\"") + QString::fromUtf8(value) +
           u'"';
}

QString BuiltInLine(int number, const BuiltInWarrant &w) {
    return QStringLiteral("      <Stock%1").arg(number) + Attribute(1, "QZName", w.qzName) +
           Attribute(1, "QZCode", w.qzCode) + Attribute(1, "GPName", w.gpName) +
           Attribute(w.blanksBeforeGpCode, "GPCode", w.gpCode) + Attribute(1, "QZLX", w.qzlx) +
           Attribute(1, "XQJG", w.xqjg) + Attribute(w.blanksBeforeXqbl, "XQBL", "1") +
           Attribute(1, "XQRQ", "2006-1-1") + Attribute(1, "JGBDL", w.jgbdl) +
           Attribute(w.blanksBeforeCbj, "CBJ", "0") +
           Attribute(w.blanksBeforeSflx, "SFLX", w.sflx) + Attribute(1, "ZXGPJG", "0") +
           Attribute(1, "ZXQZJG", "0") + QStringLiteral("/>");
}

QString EmptyLine(int number) {
    return QStringLiteral("      <Stock%1 QZName=\"\" QZCode=\"\" GPName=\"\" GPCode=\"\" QZLX=\"0\" "
                          "XQJG=\"0.0\" XQBL=\"1\" XQRQ=\"2006-1-1\" JGBDL=\"0.2936\" CBJ=\"0\" "
                          "SFLX=\"0\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>")
        .arg(number);
}

} // namespace

QByteArray DefaultListFileBytes() {
    QStringList lines{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?>"),
        QStringLiteral("<configuration1>"),
        QStringLiteral("    <StockInfo>"),
        QStringLiteral("      <PubInfo StockCount=\"15\" wfxll=\"0.018\"/>"),
    };
    for (int i = 0; i < BuiltInCount; ++i)
        lines << BuiltInLine(i + 1, BuiltInWarrants[i]);
    for (int number = BuiltInCount + 1; number <= ElementCount; ++number)
        lines << EmptyLine(number);
    lines << QStringLiteral("    </StockInfo>") << QStringLiteral("</configuration1>");
    // Every character here is in GB2312, so the encoder writes no character reference.
    return EncodeListFileText((lines.join(u'\n') + u'\n').toUtf8());
}
