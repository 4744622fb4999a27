// SPDX-License-Identifier: GPL-3.0-or-later
#include "StockGridWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>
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

void AddLabelStyles(QWidget &window) {
    const auto add = [&window](const QString &text, const std::function<void(QFont &)> &style) {
        auto *label = new QLabel(text, &window);
        QFont font = label->font();
        style(font);
        label->setFont(font);
        label->move(8, 8);
    };
    add(QStringLiteral("操作提示：红色标识的权证价格有误"), [](QFont &font) { font.setUnderline(true); });
    add(QStringLiteral("(参见：税后一年期银行存款利率)"), [](QFont &font) { font.setItalic(true); });
    add(QStringLiteral("当前版本：1.5"), [](QFont &font) {
        font.setBold(true);
        font.setPixelSize(14);
    });
}

QList<QStringList> TabSeparatedRows(const QString &text) {
    QList<QStringList> rows;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts))
        rows << line.split(u'\t');
    return rows;
}
