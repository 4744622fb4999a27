// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunVelmora.h"

#include "uNewMain.h"

#include <QApplication>

int RunVelmora() {
    TfrmNewMain frmNewMain;
    if (!frmNewMain.StoreCreated())
        return 1;
    frmNewMain.show();
    return QApplication::exec();
}
