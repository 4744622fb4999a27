// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the picture of ETF options in the grid shown in README.md: the recorded chain of
// 510050, December 2026 (tests/quotes/answers), added as `velmora-cli add --chain` adds it,
// valued on 2026-11-20 with the model switched on and a volatility of 20 %, after "计算结果".
// Usage: QT_QPA_PLATFORM=offscreen velmora-options-picture PATH.png
// It works on a list file and a settings file in a temporary folder and leaves the user's alone.

#include "quotes/TermsAnswer.h"
#include "app/VelmoraApplication.h"
#include "app/uNewMain.h"
#include "store/uXMLControl.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QJsonDocument>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TVelmoraApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH.png\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());

    QFile recorded(QStringLiteral(OPTION_ANSWERS_DIR "/option-chain-510050-2612.json"));
    if (!recorded.open(QIODevice::ReadOnly))
        return 1;
    QString why;
    const auto chain = OptionChainFromJson(QJsonDocument::fromJson(recorded.readAll()).object(), why);
    if (!chain) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(why));
        return 1;
    }

    TfrmNewMain window;
    if (!window.StoreCreated())
        return 1;
    QList<int> all;
    for (int i = 0; i < LocalSetInfo->Count; ++i)
        all << i;
    LocalSetInfo->RemoveStocks(all);
    QList<TStockInfo> rows = chain->Calls + chain->Puts;
    for (TStockInfo &row : rows)
        row.JGBDL = 0.2;
    if (!LocalSetInfo->AddStocks(rows))
        return 1;
    window.FillGrid(window.Grid(), LocalSetInfo->Count);
    window.findChild<QDateEdit *>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2026, 11, 20));
    window.findChild<QAction *>(QStringLiteral("actValuation"))->setChecked(true);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnRefresh")), Qt::LeftButton);
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    window.close();
    return 0;
}
