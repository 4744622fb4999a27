// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the picture of ETF options in the grid shown in README.md: the recorded chain of
// 510050, December 2026 (tests/quotes/answers), added as `velmora-cli add --chain` adds it,
// valued on 2026-11-20 with the model switched on and a volatility of 20 %, after "计算结果".
// Usage: QT_QPA_PLATFORM=offscreen velmora-options-picture PATH.png
// It works on a list file and a settings file in a temporary folder and leaves the user's alone.

#include "PictureProgram.h"
#include "quotes/TermsAnswer.h"
#include "app/uNewMain.h"
#include "store/uXMLControl.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QJsonDocument>
#include <QPushButton>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv) {
    const TPictureProgram program(argc, argv);
    if (program.Failure())
        return program.Failure();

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
    const int saved = program.Save(window.grab());
    window.close();
    return saved;
}
