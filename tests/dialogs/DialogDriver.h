// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/uSetStockInfo.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

// Acts on each warrant editing dialog that opens modally while the driver lives, from inside the
// dialog's own event loop, so that tests can call the blocking EditStock. A dialog that the
// action leaves open is left with "退出操作" and counted, so a faulty test fails instead of
// waiting for a person.
class DialogDriver final : public QObject {
public:
    using Action = std::function<void(TfrmSetStockInfo &dialog)>;

    explicit DialogDriver(Action action) : m_action(std::move(action)) {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &DialogDriver::poll);
        m_timer.start();
    }

    int opened() const { return m_opened; }
    int leftOpen() const { return m_leftOpen; }

private:
    void poll() {
        auto *dialog = qobject_cast<TfrmSetStockInfo *>(QApplication::activeModalWidget());
        if (m_busy || !dialog || !dialog->isVisible() || dialog->property("driven").toBool())
            return;
        m_busy = true;
        dialog->setProperty("driven", true);
        ++m_opened;
        QPointer<TfrmSetStockInfo> guard(dialog);
        m_action(*dialog);
        if (guard && guard->isVisible()) {
            ++m_leftOpen;
            QTest::mouseClick(guard->findChild<QPushButton *>(QStringLiteral("Button2")),
                              Qt::LeftButton);
        }
        m_busy = false;
    }

    Action m_action;
    QTimer m_timer;
    int m_opened = 0;
    int m_leftOpen = 0;
    bool m_busy = false;
};
