// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OptionBoardOpening.h"

#include "common/DateText.h"
#include "common/InstrumentKind.h"
#include "quotes/QuoteSettings.h"

// Turns the selected row into a fund and a yyMM month, 2506 for a June 2025 expiry, and opens one
// board on them.
std::pair<QString, QString> OptionBoardChoice(const TStockInfo *selected) {
    if (!selected || !KindOf(selected->SFLX).OnOptionBoard)
        return {QStringLiteral("510050"), QString()};
    return {selected->GPCode.trimmed(), FromDateTime(selected->XQRQ).date().toString(QStringLiteral("yyMM"))};
}

void OpenOptionBoard(QWidget *mainWindow, const TOptionBoardOpening &opening, QPointer<TOptionBoardWindow> &open) {
    if (open)
        open->close();
    const auto [fund, month] = OptionBoardChoice(opening.SelectedRow());
    open = new TOptionBoardWindow(QuoteServerSetting(), opening.Board, fund, month, mainWindow);
    // Deletion on close clears the caller's QPointer, so the next call's test of it meets no
    // dangling window.
    open->setAttribute(Qt::WA_DeleteOnClose);
    open->show();
}
