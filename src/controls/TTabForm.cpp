// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TTabForm.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The character a key event types, with the control keys the pad reacts to mapped by key code
// so that it does not depend on what text the platform attaches to them.
QChar TypedCharacter(const QKeyEvent &event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return u'\r';
    case Qt::Key_Escape:
        return QChar(0x1b);
    case Qt::Key_Backspace:
        return u'\b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return u'\t';
    default:
        return event.text().size() == 1 ? event.text().at(0) : QChar();
    }
}

} // namespace

TTabForm::TTabForm(QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TabForm"));
    setAttribute(Qt::WA_DeleteOnClose);
}

int TTabForm::ButtonWidth() const { return m_buttonWidth; }

void TTabForm::SetButtonWidth(int width) { m_buttonWidth = width; }

int TTabForm::ButtonHeight() const { return m_buttonHeight; }

void TTabForm::SetButtonHeight(int height) { m_buttonHeight = height; }

QColor TTabForm::ButtonColor() const { return m_buttonColor; }

void TTabForm::SetButtonColor(const QColor &color) { m_buttonColor = color; }

bool TTabForm::event(QEvent *event) {
    // Tab would otherwise move the focus between widgets before keyPressEvent sees it.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void TTabForm::keyPressEvent(QKeyEvent *event) {
    emit KeyDown(event->key());
    const QChar typed = TypedCharacter(*event);
    if (!typed.isNull())
        emit KeyPress(typed);
    event->accept();
}

void TTabForm::mousePressEvent(QMouseEvent *event) {
    if (!rect().contains(event->position().toPoint()))
        emit Deactivate(event->globalPosition().toPoint(), event->timestamp());
    // Closes a pop-up on a press outside it. Where the platform grabs the mouse for pop-ups (X11),
    // Qt then passes the press on to what lies there; elsewhere the press ends here.
    QWidget::mousePressEvent(event);
}

void TTabForm::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
