// SPDX-License-Identifier: GPL-3.0-or-later
// Velmora's start-up beside what stock Qt needs for the same content, with a list of 60 warrants.
//
// MainWindowFirstPaint: the main window's creation to its first paint, in this process, beside a
// stock window of the same size whose QTableWidget holds the same 61 x 16 texts in the same font
// (StockGridWindow). "First paint" is the end of the event that first painted the window: its
// paint event and those of all its children ran in it, and the backing store was flushed.
//
// ColdStartLabelStyles: the same stock program started with the main window's three label styles
// (underlined, italic, bold 14 px: AddLabelStyles) beside it started plain; the share of the
// floor that the window's fixed layout adds before any of Velmora's own work.
//
// ColdStartFirstPaint: what a user feels, from the start of a new process to the end of its
// window's first paint: bench_app_velmora (Velmora's own start-up) beside bench_app_stock (a
// QApplication showing StockGridWindow with the same texts read from a file), both started the
// same way. The start is read from the machine's monotonic clock just before the process is
// started, the end by the process itself from the same clock (FirstPaintReporter); a process's
// own start time in /proc counts in 10 ms ticks, too coarse for a figure of this size.
//
// ValueChartFirstPaint: opening the value chart of a call a year from exercise (its data built
// from the option model, its window with Qt Charts' view made and shown) to its first paint,
// beside the main window's creation to first paint. The first chart of the process, which loads
// the charts' and the model's modules, is not measured.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another.
// Run: build/bin/bench_app
#include "charts/ChartWindow.h"
#include "common/DateText.h"
#include "FirstPaint.h"
#include "grid/GridExport.h"
#include "MeasureAgainstFloor.h"
#include "SixtyWarrantList.h"
#include "StockGridWindow.h"
#include "calc/ValueChart.h"
#include "app/VelmoraApplication.h"
#include "app/uNewMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The window's data folder, settings and cache in a temporary folder: a list file of 60 warrants
// and a quote server on loopback (never asked during the benchmark).
class SixtyWarrantsHome {
public:
    SixtyWarrantsHome() {
        for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(variable, m_home.path().toUtf8());
        const QString listFile = m_home.filePath(QStringLiteral("velmora/QZ_Info.XML"));
        QDir().mkpath(QFileInfo(listFile).path());
        FillListToSixty(listFile);
        QSettings settings(m_home.filePath(QStringLiteral("velmora/velmora.ini")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("QuoteServer"), QStringLiteral("http://127.0.0.1:9"));
    }

    QString FilePath(const QString &name) const { return m_home.filePath(name); }

private:
    QTemporaryDir m_home;
};

// Creates a window with `create`, shows it and handles events until the event that painted it
// first has returned; the time taken, in seconds. `creation`, when given, collects the share of
// the creation alone. The window is destroyed afterwards, untimed.
double FirstPaintSeconds(const std::function<std::unique_ptr<QWidget>()> &create,
                         std::vector<double> *creation = nullptr) {
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QWidget> window = create();
    if (creation)
        creation->push_back(double(timer.nsecsElapsed()) / 1e9);
    FirstPaintWatcher watcher(*window);
    window->show();
    while (!watcher.Painted())
        QCoreApplication::processEvents();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return seconds;
}

// The texts of the main window's grid, which the stock windows show: set once before the
// benchmarks run, from a main window over the same list.
QList<QStringList> GridTexts;
// The same texts as a tab-separated file, which bench_app_stock reads.
QString GridTextFile;

std::unique_ptr<QWidget> StockWindow() {
    return StockGridWindow(GridTexts);
}

std::unique_ptr<QWidget> MainWindow() {
    auto window = std::make_unique<TfrmNewMain>();
    if (!window->StoreCreated())
        std::abort();
    return window;
}

// Each iteration makes the stock window and then the main window; the counter ratio is the main
// window's time over the stock one's.
// The counter create_s is the median time of the main window's constructor alone (it loads the
// list, fills the grid and writes the risk-free rate back to the list file).
void MainWindowFirstPaint(benchmark::State &state) {
    std::vector<double> creation;
    MeasureAgainstFloor(state, [] { return FirstPaintSeconds(StockWindow); },
                        [&creation] { return FirstPaintSeconds(MainWindow, &creation); });
    state.counters["create_s"] = Median(creation);
}
BENCHMARK(MainWindowFirstPaint)->Unit(benchmark::kMicrosecond)->UseManualTime();

// A call on a stock at 4.95, strike 4.5, a year from exercise on the valuation day.
std::unique_ptr<QWidget> ValueChartWindow() {
    const QDate today(2026, 12, 1);
    TStockInfo call;
    call.QZCode = QStringLiteral("580000");
    call.QZName = QStringLiteral("宝钢JTB1");
    call.XQJG = 4.5;
    call.XQBL = 1;
    call.JGBDL = 0.2936;
    call.ZXGPJG = 4.95;
    call.ZXQZJG = 0.712;
    call.XQRQ = ToDateTime(QDateTime(today.addYears(1), QTime(0, 0)));
    const TValueChart chart = ValueChart(call, TValuationInputs{today, 0.018});
    if (!chart.Reason.isEmpty())
        std::abort();
    return std::unique_ptr<QWidget>(NewValueChartWindow(chart, nullptr));
}

// Each iteration makes the main window and then the value chart's; the counter ratio is the
// chart's time over the main window's.
void ValueChartFirstPaint(benchmark::State &state) {
    MeasureAgainstFloor(state, [] { return FirstPaintSeconds(MainWindow); },
                        [] { return FirstPaintSeconds(ValueChartWindow); });
}
BENCHMARK(ValueChartFirstPaint)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Starts the helper `program` (beside this one) with `arguments` and waits until it has ended;
// the seconds from just before its start to the end of its first paint, as it reported.
double ColdStartSeconds(const char *program, const QStringList &arguments) {
    QProcess process;
    const QString path = QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(program);
    const auto start = std::chrono::steady_clock::now().time_since_epoch();
    process.start(path, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not start and paint: %s\n", program,
                     process.readAllStandardError().constData());
        std::abort();
    }
    const long long painted = process.readAllStandardOutput().trimmed().toLongLong();
    return double(painted - std::chrono::duration_cast<std::chrono::nanoseconds>(start).count()) / 1e9;
}

double StockColdStart() {
    return ColdStartSeconds("bench_app_stock", {GridTextFile});
}

double StockColdStartWithLabelStyles() {
    return ColdStartSeconds("bench_app_stock", {GridTextFile, QStringLiteral("--label-styles")});
}

double VelmoraColdStart() {
    return ColdStartSeconds("bench_app_velmora", {});
}

// Each iteration starts the stock program and then Velmora; the counter ratio is Velmora's time
// over the stock program's. A fixed count of iterations, as each takes a good part of a second.
void ColdStartFirstPaint(benchmark::State &state) {
    MeasureAgainstFloor(state, StockColdStart, VelmoraColdStart);
}
BENCHMARK(ColdStartFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// What the window's layout alone asks of a start beyond the stock program: the stock program with
// the main window's three label styles (each a font engine to load) over the plain one.
void ColdStartLabelStyles(benchmark::State &state) {
    MeasureAgainstFloor(state, StockColdStart, StockColdStartWithLabelStyles);
}
BENCHMARK(ColdStartLabelStyles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TVelmoraApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // A store message would open a message box that nobody answers.
    SetStoreMessageHandler([](const QString &message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    });
    const SixtyWarrantsHome home;
    {
        TfrmNewMain window;
        const TGridModel &grid = window.Grid();
        QList<int> rows;
        for (int row = 1; row < grid.RowCount(); ++row)
            rows << row;
        const QString text = GridRowsTabSeparated(grid, rows);
        GridTexts = TabSeparatedRows(text);
        GridTextFile = home.FilePath(QStringLiteral("grid.tsv"));
        QFile file(GridTextFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            std::abort();
    }
    // The first window of the process pays for loading the fonts and the style, the first start
    // of a program for reading it from disk: not measured.
    FirstPaintSeconds(MainWindow);
    FirstPaintSeconds(StockWindow);
    FirstPaintSeconds(ValueChartWindow);
    VelmoraColdStart();
    StockColdStart();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
