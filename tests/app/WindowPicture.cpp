// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the picture of the main window shown in README.md: the built-in list with typed prices,
// after "计算结果". Usage: QT_QPA_PLATFORM=offscreen velmora-window-picture PATH.png
// It works on a list file in a temporary folder and leaves the user's list alone.

#include "PictureProgram.h"
#include "app/uNewMain.h"
#include "store/uXMLControl.h"

#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace {

// Previous closes (warrant, stock) typed for the 15 built-in warrants, in list order.
constexpr double TypedPrices[][2] = {
    {0.712, 4.95}, {0.486, 3.12}, {0.401, 2.18}, {0.523, 2.95}, {0.224, 2.18},
    {2.105, 11.80}, {0.318, 6.40}, {1.050, 6.25}, {0.405, 3.12}, {0.842, 4.05},
    {2.150, 8.20}, {1.125, 4.10}, {0.156, 4.35}, {1.980, 2.95}, {0.730, 8.20}};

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
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnRefresh")),
                      Qt::LeftButton);
    const int saved = program.Save(window.grab());
    window.close();
    return saved;
}
