// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the README's pictures of the P&L chart: three strategies on the recorded 510050 June 2027
// contracts of docs/chart-pictures.xml, each bought or sold at its recorded price, valued on
// 2026-12-01 with the list's rate and each contract's volatility of 20 %.
// Usage: QT_QPA_PLATFORM=offscreen velmora-pnl-pictures docs/chart-pictures.xml DIR
// It reads a copy of the list in a temporary folder and writes DIR/pnl-bull-call-spread.png,
// DIR/pnl-long-straddle.png and DIR/pnl-short-put.png.

#include "calc/PnlChart.h"
#include "charts/ChartView.h"
#include "store/uXMLControl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A position: the list's row (1-based) and its signed quantity, opened at the row's price.
using THolding = std::pair<int, qint64>;

struct TPicture {
    const char *file;
    std::vector<THolding> holdings;
};

const TPicture Pictures[] = {
    {"pnl-bull-call-spread.png", {{6, 1}, {8, -1}}}, // long the 2.8 call, short the 3.0 call
    {"pnl-long-straddle.png", {{5, 1}, {13, 1}}},    // the 2.7 call and the 2.7 put
    {"pnl-short-put.png", {{12, -1}}},               // the 2.6 put sold
};

} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LIST.xml DIR\n", argv[0]);
        return 2;
    }
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("QZ_Info.XML"));
    if (!folder.isValid() || !QFile::copy(QString::fromLocal8Bit(argv[1]), copy))
        return 1;
    for (const TPicture &picture : Pictures) {
        TLocalSetInfo store(copy);
        if (!store.LoadAll())
            return 1;
        for (const auto &[row, quantity] : picture.holdings) {
            store.Stocks[row - 1].CCSL = quantity;
            store.Stocks[row - 1].CBJ = store.Stocks[row - 1].ZXQZJG;
        }
        const TPnlChart chart = PnlChart(store.Stocks, store.Count, QStringLiteral("510050"),
                                         TValuationInputs{QDate(2026, 12, 1), store.GetRiskFreeRate()});
        const std::unique_ptr<QWidget> view(NewPnlChartView(chart));
        const QString path = QDir(QString::fromLocal8Bit(argv[2])).filePath(QString::fromLatin1(picture.file));
        if (!chart.Reason.isEmpty() || !RenderChartView(*view, QSize(800, 500)).save(path)) {
            std::fprintf(stderr, "%s: %s\n", picture.file, qUtf8Printable(chart.Reason));
            return 1;
        }
    }
    return 0;
}
