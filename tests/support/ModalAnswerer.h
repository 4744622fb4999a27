// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

// Answers every message box that opens while it lives, so that no test waits for a person.
// Records each box's text, then presses its default button (OK, or the first button).
class ModalAnswerer final : public QObject {
public:
    explicit ModalAnswerer(QObject *parent = nullptr) : QObject(parent) {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::answer);
        m_timer.start();
    }

    // Texts of the boxes answered so far, oldest first.
    const QStringList &texts() const { return m_texts; }

private:
    void answer() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            m_texts.append(box->text());
            QAbstractButton *button = box->defaultButton();
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().first();
            if (button)
                button->click();
            else
                box->close();
        }
    }

    QTimer m_timer;
    QStringList m_texts;
};
