// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the picture of the main window shown in README.md: the built-in list with typed prices,
// after "计算结果". Usage: QT_QPA_PLATFORM=offscreen velmora-window-picture PATH.png
// It works on a list file in a temporary folder and leaves the user's list alone.

#include "app/VelmoraApplication.h"
#include "app/uNewMain.h"
#include "store/uXMLControl.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Previous closes (warrant, stock) typed for the 15 built-in warrants, in list order.
constexpr double TypedPrices[][2] = {
    {0.712, 4.95}, {0.486, 3.12}, {0.401, 2.18}, {0.523, 2.95}, {0.224, 2.18},
    {2.105, 11.80}, {0.318, 6.40}, {1.050, 6.25}, {0.405, 3.12}, {0.842, 4.05},
    {2.150, 8.20}, {1.125, 4.10}, {0.156, 4.35}, {1.980, 2.95}, {0.730, 8.20}};

} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TVelmoraApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH.png\n", argv[0]);
        return 2;
    }
    QTemporaryDir dataHome;
    if (!dataHome.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());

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
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    window.close();
    return 0;
}
