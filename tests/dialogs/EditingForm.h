// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/uNumberEdit.h"
#include "dialogs/uSetStockInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// The editing dialog's widgets, found by name as a test sees them.
struct EditingForm {
    explicit EditingForm(TfrmSetStockInfo &dialog)
        : qzName(find<QLineEdit>(dialog, "edtQZName")), qzCode(find<QLineEdit>(dialog, "edtQZCode")),
          gpName(find<QLineEdit>(dialog, "edtGPName")), gpCode(find<QLineEdit>(dialog, "edtGPCode")),
          xqbl(find<TNumberEdit>(dialog, "neXQBL")), xqjg(find<TNumberEdit>(dialog, "neXQJG")),
          jgbdl(find<TNumberEdit>(dialog, "neJGBDL")), cbj(find<TNumberEdit>(dialog, "neCBJ")),
          zxqzjg(find<TNumberEdit>(dialog, "neZXQZJG")), zxgpjg(find<TNumberEdit>(dialog, "neZXGPJG")),
          qzlx(find<QComboBox>(dialog, "cbQZLX")), sflx(find<QComboBox>(dialog, "cbSFLX")),
          xqrq(find<QDateEdit>(dialog, "dtpkXQRQ")), editState(find<QLabel>(dialog, "lblEditState")),
          msg(find<QLabel>(dialog, "lblMsg")), save(find<QPushButton>(dialog, "Button1")),
          leave(find<QPushButton>(dialog, "Button2")) {}

    // Replaces a field's text by typing, as a user who cleared it first: ASCII on the keyboard,
    // Chinese characters committed by an input method.
    static void Type(QLineEdit *edit, const QString &text) {
        edit->clear();
        for (QChar character : text) {
            if (character.unicode() < 128) {
                QTest::keyClick(edit, character.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(character));
                QApplication::sendEvent(edit, &commit);
            }
        }
    }

    QLineEdit *qzName, *qzCode, *gpName, *gpCode;
    TNumberEdit *xqbl, *xqjg, *jgbdl, *cbj, *zxqzjg, *zxgpjg;
    QComboBox *qzlx, *sflx;
    QDateEdit *xqrq;
    QLabel *editState, *msg;
    QPushButton *save, *leave;

private:
    template <typename Widget>
    static Widget *find(TfrmSetStockInfo &dialog, const char *name) {
        auto *widget = dialog.findChild<Widget *>(QString::fromLatin1(name));
        if (!widget)
            ADD_FAILURE() << "the dialog has no " << name;
        return widget;
    }
};
