// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/PressOnEnter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Lives as a child of the button it watches.
class EnterPresser final : public QObject {
public:
    explicit EnterPresser(QPushButton *button) : QObject(button), m_button(button) {
        button->installEventFilter(this);
    }

private:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != m_button || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // A held key presses once, as a held Space does.
        if (!key->isAutoRepeat() && m_button->isEnabled())
            m_button->click();
        return true;
    }

    QPushButton *m_button;
};

} // namespace

void PressOnEnter(QPushButton *button) { new EnterPresser(button); }
