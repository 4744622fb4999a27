// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunVelmora.h"

#include "app/uNewMain.h"

#include <QApplication>

int RunVelmora() {
    TfrmNewMain frmNewMain;
    if (!frmNewMain.StoreCreated())
        return 1;
    frmNewMain.show();
    return QApplication::exec();
}
