// SPDX-License-Identifier: GPL-3.0-or-later
#include "StockGridWindow.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {

constexpr int ColumnWidths[] = {23, 130, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 68, 126, 56};

} // namespace

std::unique_ptr<QWidget> StockGridWindow(const QList<QStringList> &rows) {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Velmora"));
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(12);
    window->setFont(font);
    window->setFixedSize(741, 521);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *table = new QTableWidget(int(rows.size()), int(std::size(ColumnWidths)), window.get());
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(19);
    for (int col = 0; col < table->columnCount(); ++col)
        table->setColumnWidth(col, ColumnWidths[col]);
    for (int row = 0; row < rows.size(); ++row)
        for (int col = 0; col < table->columnCount(); ++col)
            table->setItem(row, col, new QTableWidgetItem(rows[row].value(col)));
    layout->addWidget(table);
    return window;
}

QList<QStringList> TabSeparatedRows(const QString &text) {
    QList<QStringList> rows;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts))
        rows << line.split(u'\t');
    return rows;
}
