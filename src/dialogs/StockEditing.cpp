// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/StockEditing.h"

#include "store/uXMLControl.h"

#include <QMessageBox>

#include <algorithm>
#include <memory>

QString ListFullMessage() {
    return QStringLiteral("权证列表已满：最多可保存%1支权证。请先删除一支权证，再新增。").arg(MaxStocks);
}

bool EditStock(QWidget *parent, TEditMode mode, int selectedRow, TTermsLookup *lookup,
               TVolatilityLookup *volatility) {
    if (!LocalSetInfo)
        return false;
    int row = -1; // the empty add form
    if (mode == emAdd) {
        if (LocalSetInfo->Count >= MaxStocks) {
            QMessageBox::information(parent, QStringLiteral("Velmora"), ListFullMessage());
            return false;
        }
    } else {
        if (LocalSetInfo->Count < 1)
            return false;
        row = std::clamp(selectedRow, 1, LocalSetInfo->Count);
    }
    // Released when this call ends, whatever happens while it is open.
    const auto dialog = std::make_unique<TfrmSetStockInfo>(parent, lookup);
    dialog->SetEditMode(mode);
    dialog->SetVolatilityLookup(volatility);
    dialog->ShowStock(row);
    return dialog->exec() == QDialog::Accepted;
}
