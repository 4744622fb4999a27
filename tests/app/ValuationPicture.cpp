// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the picture of the option model's tooltip shown in README.md: the built-in list with
// typed prices, valued on 2005-08-01 with the model switched on, after "计算结果", the pointer
// resting on the first warrant's implied volatility. Usage:
// QT_QPA_PLATFORM=offscreen velmora-valuation-picture PATH.png
// It works on a list file and a settings file in a temporary folder and leaves the user's alone.

#include "PictureProgram.h"
#include "app/uNewMain.h"
#include "store/uXMLControl.h"

#include <QAction>
#include <QDateEdit>
#include <QHelpEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Previous closes (warrant, stock) typed for the 15 built-in warrants, in list order.
constexpr double TypedPrices[][2] = {
    {0.712, 4.95}, {0.486, 3.12}, {0.401, 2.18}, {0.523, 2.95}, {0.224, 2.18},
    {2.105, 11.80}, {0.318, 6.40}, {1.050, 6.25}, {0.405, 3.12}, {0.842, 4.05},
    {2.150, 8.20}, {1.125, 4.10}, {0.156, 4.35}, {1.980, 2.95}, {0.730, 8.20}};

// The tooltip's own window, found among the top-level widgets.
QWidget *ShownToolTip() {
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace

int main(int argc, char **argv) {
    const TPictureProgram program(argc, argv);
    if (program.Failure())
        return program.Failure();

    TfrmNewMain window;
    if (!window.StoreCreated())
        return 1;
    const int typed = std::min<int>(LocalSetInfo->Count, std::size(TypedPrices));
    for (int i = 0; i < typed; ++i) {
        LocalSetInfo->Stocks[i].ZXQZJG = TypedPrices[i][0];
        LocalSetInfo->Stocks[i].ZXGPJG = TypedPrices[i][1];
        LocalSetInfo->SavePrices(i);
    }
    window.FillGrid(window.Grid(), LocalSetInfo->Count);
    window.findChild<QDateEdit *>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2005, 8, 1));
    window.findChild<QAction *>(QStringLiteral("actValuation"))->setChecked(true);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnRefresh")),
                      Qt::LeftButton);

    // What a pointer resting on column 13 of row 1 makes the grid do.
    auto *grid = window.findChild<QTableView *>(QStringLiteral("sgStockList"));
    grid->scrollTo(grid->model()->index(0, 12));
    const QRect cell = grid->visualRect(grid->model()->index(0, 12));
    const QPoint at = cell.center();
    QHelpEvent hover(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &hover);
    QWidget *tip = ShownToolTip();
    if (!tip) {
        std::fprintf(stderr, "no tooltip shown\n");
        return 1;
    }
    QTest::qWait(300); // the tooltip fades in

    // The window with the tooltip's own window laid over it, on a canvas that holds both.
    const QRect tipRect(window.mapFromGlobal(tip->mapToGlobal(QPoint(0, 0))), tip->size());
    const QRect canvas = window.rect().united(tipRect);
    QPixmap picture(canvas.size());
    picture.fill(window.palette().color(QPalette::Window));
    QPainter painter(&picture);
    painter.drawPixmap(-canvas.topLeft(), window.grab());
    painter.drawPixmap(tipRect.topLeft() - canvas.topLeft(), tip->grab());
    painter.end();
    const int saved = program.Save(picture);
    window.close();
    return saved;
}
