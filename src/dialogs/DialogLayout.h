// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>
#include <QWidget>

// The pieces the warrant dialog's pages are laid out with, at fixed places.

// A caption right-aligned before its field, `width` wide, its text level with the field's.
inline void AddCaption(QWidget *parent, const QString &caption, int left, int top, int width = 96) {
    auto *label = new QLabel(caption, parent);
    label->setGeometry(left, top + 3, width, 14);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// A sunken line across the page at `top`.
inline void AddSeparator(QWidget *parent, int top) {
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, top, 336, 2);
}

// `widget` with the object name `name`.
template <typename Widget>
Widget *Named(Widget *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
