// SPDX-License-Identifier: GPL-3.0-or-later
// The stock-Qt program that the cold-start benchmark starts as the floor of Velmora's: a
// QApplication showing StockGridWindow with the tab-separated texts of the file it is given.
// Prints the steady clock at the end of its first paint and exits. With --label-styles it also
// shows the main window's three label styles (AddLabelStyles).
// Run: bench_app_stock GRID.tsv [--label-styles]

#include "FirstPaint.h"
#include "StockGridWindow.h"

#include <QApplication>
#include <QFile>

#include <string_view>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc != 2 && !(argc == 3 && std::string_view(argv[2]) == "--label-styles"))
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const std::unique_ptr<QWidget> window =
        StockGridWindow(TabSeparatedRows(QString::fromUtf8(file.readAll())));
    if (argc == 3)
        AddLabelStyles(*window);
    const FirstPaintReporter reporter;
    window->show();
    return QApplication::exec();
}
