// The main window's creation to its first paint, with a list of 60 warrants, beside its floor:
// the same for a bare window of the same size. "First paint" is the end of the event that first
// painted the window: its paint event and those of all its children ran in it, and the backing
// store was flushed. Runs on the offscreen platform unless QT_QPA_PLATFORM names another.
// Run: build/bin/bench_app

#include "MeasureAgainstFloor.h"
#include "SixtyWarrantList.h"
#include "VelmoraApplication.h"
#include "uNewMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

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

private:
    QTemporaryDir m_home;
};

// Notes the first paint event of the window it watches.
class FirstPaintWatcher final : public QObject {
public:
    explicit FirstPaintWatcher(QWidget &window) : m_window(window) {
        m_window.installEventFilter(this);
    }
    bool Painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == &m_window && event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    QWidget &m_window;
    bool m_painted = false;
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

std::unique_ptr<QWidget> BareWindow() {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Velmora"));
    window->setFixedSize(741, 521);
    return window;
}

std::unique_ptr<QWidget> MainWindow() {
    auto window = std::make_unique<TfrmNewMain>();
    if (!window->StoreCreated())
        std::abort();
    return window;
}

// Each iteration makes a bare window and then the main window; the counter ratio is the main
// window's time over the bare one's.
// The counter create_s is the median time of the main window's constructor alone (it loads the
// list, fills the grid and writes the risk-free rate back to the list file).
void MainWindowFirstPaint(benchmark::State &state) {
    std::vector<double> creation;
    MeasureAgainstFloor(state, [] { return FirstPaintSeconds(BareWindow); },
                        [&creation] { return FirstPaintSeconds(MainWindow, &creation); });
    state.counters["create_s"] = Median(creation);
}
BENCHMARK(MainWindowFirstPaint)->Unit(benchmark::kMicrosecond)->UseManualTime();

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
    // The first window of the process pays for loading the fonts and the style: not measured.
    FirstPaintSeconds(MainWindow);
    FirstPaintSeconds(BareWindow);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
