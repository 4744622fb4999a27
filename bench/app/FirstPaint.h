// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

// Notes the first paint event of the window it watches or of a widget inside it: a window whose
// children cover it whole (a chart's view) gets none of its own. Either is delivered in the
// event that paints the window.
class FirstPaintWatcher final : public QObject {
public:
    explicit FirstPaintWatcher(QWidget &window) : m_window(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool Painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == &m_window)
            m_painted = true;
        return false;
    }

private:
    QWidget &m_window;
    bool m_painted = false;
};

// For the cold-start helpers: once the first window of the process has painted (the event that
// painted it, its children's paint events and the flush of the backing store have ended), prints
// the steady clock's reading in nanoseconds on standard output and ends the event loop. The
// steady clock is the machine's monotonic clock, which the benchmark read just before it started
// the process.
class FirstPaintReporter final : public QObject {
public:
    FirstPaintReporter() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("%lld\n", static_cast<long long>(
                                          std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};
