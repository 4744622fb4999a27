// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GridMenu.h"

#include "grid/GridExport.h"
#include "grid/GridModel.h"
#include "store/ListFileError.h"
#include "store/ListFileWriter.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTableView>

namespace {

void CopySelectedRows(QTableView *view, const TGridModel &grid) {
    QList<int> rows;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        rows << index.row() + 1; // model row r is grid row r + 1
    if (rows.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(GridRowsTabSeparated(grid, rows));
}

void ExportCsv(QTableView *view, const TGridModel &grid) {
    QFileDialog dialog(view->window(), QStringLiteral("导出CSV"),
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       QStringLiteral("CSV 文件 (*.csv)"));
    dialog.setObjectName(QStringLiteral("dlgExportCsv"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("velmora.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The list file's writer: the old file stays whole when the new one cannot be written, and
    // its message names the file and the reason.
    try {
        WriteFileAtomically(dialog.selectedFiles().constFirst(), GridCsv(grid));
    } catch (const EListFileError &error) {
        QMessageBox::warning(view->window(), QStringLiteral("Velmora"), error.message());
    }
}

void OpenAddChain(QTableView *view, const TAddChainDialog::THooks &hooks, QPointer<TAddChainDialog> &open) {
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    open = new TAddChainDialog(hooks, view->window());
    open->setAttribute(Qt::WA_DeleteOnClose);
    open->open();
}

QAction *NewAction(QTableView *view, const char *name, const QString &text) {
    auto *action = new QAction(text, view);
    action->setObjectName(QString::fromLatin1(name));
    view->addAction(action);
    return action;
}

} // namespace

TGridMenu AddGridMenu(QTableView *view, const TGridModel &grid, TAddChainDialog::THooks chain,
                      TVolatilityFillHooks volatility, TOptionBoardOpening board) {
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    TGridMenu menu;
    menu.CopyRows = NewAction(view, "actCopyRows", QStringLiteral("复制所选行"));
    menu.CopyRows->setShortcut(QKeySequence::Copy);
    menu.CopyRows->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(menu.CopyRows, &QAction::triggered, view,
                     [view, &grid] { CopySelectedRows(view, grid); });
    menu.ExportCsv = NewAction(view, "actExportCsv", QStringLiteral("导出CSV…"));
    QObject::connect(menu.ExportCsv, &QAction::triggered, view,
                     [view, &grid] { ExportCsv(view, grid); });
    menu.AddChain = NewAction(view, "actAddChain", QStringLiteral("加入期权链…"));
    QObject::connect(menu.AddChain, &QAction::triggered, view,
                     [view, chain = std::move(chain), open = QPointer<TAddChainDialog>()]() mutable {
                         OpenAddChain(view, chain, open);
                     });
    menu.OptionBoard = NewAction(view, "actOptionBoard", QStringLiteral("期权T型报价…"));
    menu.OptionBoard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    menu.OptionBoard->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(menu.OptionBoard, &QAction::triggered, view,
                     [view, board = std::move(board), open = QPointer<TOptionBoardWindow>()]() mutable {
                         OpenOptionBoard(view->window(), board, open);
                     });
    menu.VolatilityFill = AddVolatilityFillMenu(view, grid, std::move(volatility));
    return menu;
}
