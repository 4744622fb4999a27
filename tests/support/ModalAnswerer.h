// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers every message box that opens while it lives, so that no test waits for a person.
// Records each box's text, then presses its default button (OK, or the first button).
class ModalAnswerer final : public QObject {
public:
    explicit ModalAnswerer(QObject *parent = nullptr) : QObject(parent) {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::answer);
        m_timer.start();
    }

    // From now on each box is answered by `answer` (a key, one of its buttons) instead of its
    // default button; a box that stays open is answered (and recorded) again.
    void AnswerWith(std::function<void(QMessageBox &)> answer) { m_answer = std::move(answer); }

    // Texts of the boxes answered so far, oldest first.
    const QStringList &texts() const { return m_texts; }

private:
    void answer() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            m_texts.append(box->text());
            if (m_answer) {
                m_answer(*box);
                continue;
            }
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
    std::function<void(QMessageBox &)> m_answer;
};
