// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PositionsPage.h"

#include "app/ProfitColours.h"
#include "app/WindowSettings.h"
#include "grid/GridColumn.h"
#include "grid/GridModel.h"
#include "grid/PositionsExport.h"
#include "quotes/ExerciseHistory.h"
#include "quotes/QuoteSettings.h"
#include "quotes/VolatilityClient.h"
#include "store/ListFileError.h"
#include "store/ListFileWriter.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPalette>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Turns the list into position lines and shows them in a table that can be copied, exported as CSV
// or used to open a chart. Update is the way in: it keeps a closure that repeats the display, asks
// for the exercise closes still missing and shows at once what is known. When closes arrive, they
// are merged and the closure shows the table again. Show leaves its lines in m_lines, row for row
// with the table, and the copy, export and chart handlers read them from there.
const auto WidthsKey = QStringLiteral("PositionColumnWidths");
constexpr int LeastWidth = 8; // as narrow as a grid column can be dragged

// Why a held row's prices may be stale: the grid's tooltip of its first muted price cell.
QString MutedReason(const TGridModel &grid, int gridRow) {
    // WarrantClose comes first, so its reason is given when both prices are muted. The row test
    // covers a grid with fewer rows than the list.
    for (const TGridColumn price : {TGridColumn::WarrantClose, TGridColumn::StockClose})
        if (gridRow < grid.RowCount() && grid.Muted(ColumnIndex(price), gridRow))
            return grid.ToolTip(ColumnIndex(price), gridRow);
    return {};
}

} // namespace

TPositionsPage::TPositionsPage(std::function<void(const QString &underlying)> openPnlChart, QWidget *parent)
    : QWidget(parent), m_openPnlChart(std::move(openPnlChart)) {
    setObjectName(QStringLiteral("PositionsPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_model = new QStandardItemModel(0, PositionColumnCount, this);
    m_model->setHorizontalHeaderLabels(PositionHeader());
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tvPositions"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(20); // the grid's line height, not the style's
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setDefaultSectionSize(72);
    QList<int> widths(PositionColumnCount, 72);
    widths[int(TPositionColumn::Name)] = 120; // "50ETF购6月2900" whole
    widths[int(TPositionColumn::Note)] = 240;
    widths = ColumnWidthsSetting(widths, LeastWidth, WidthsKey);
    // Set column by column, as the kept widths differ from the header's default of 72.
    for (int col = 0; col < PositionColumnCount; ++col)
        m_table->setColumnWidth(col, widths[col]);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(m_table);

    auto *copy = new QAction(QStringLiteral("复制所选行"), m_table);
    copy->setObjectName(QStringLiteral("actCopyPositions"));
    copy->setShortcut(QKeySequence::Copy);
    // Limits the copy key to the table while it has the focus, leaving other widgets in the window
    // their own.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &TPositionsPage::CopySelectedLines);
    m_table->addAction(copy);
    auto *exportCsv = new QAction(QStringLiteral("导出CSV…"), m_table);
    exportCsv->setObjectName(QStringLiteral("actExportPositions"));
    connect(exportCsv, &QAction::triggered, this, &TPositionsPage::ExportCsv);
    m_table->addAction(exportCsv);
    auto *pnlChart = new QAction(QStringLiteral("盈亏图…"), m_table);
    pnlChart->setObjectName(QStringLiteral("actPnlChartPositions"));
    connect(pnlChart, &QAction::triggered, this, &TPositionsPage::OpenPnlChart);
    m_table->addAction(pnlChart);
    connect(m_table, &QAbstractItemView::doubleClicked, this, &TPositionsPage::OpenPnlChart);
}

TPositionsPage::~TPositionsPage() = default;

// Serves both the menu and the double-click. Without a current cell the row is -1, and a line
// without an underlying has no chart; both do nothing.
void TPositionsPage::OpenPnlChart() const {
    const int row = m_table->currentIndex().row();
    if (row >= 0 && row < m_lines.size() && !m_lines[row].Underlying.isEmpty())
        m_openPnlChart(m_lines[row].Underlying);
}

// The closure is stored before the fetch, as the answer runs it. It holds count, model and today
// as copies but stocks and grid by reference, so a late answer shows this call's day and model
// with whatever the list and grid contain by then.
void TPositionsPage::Update(const TStockTable &stocks, int count, const TGridModel &grid,
                            const std::optional<TValuationInputs> &model, const QDate &today) {
    // The window's list and grid outlive the page's fetches; a later Update replaces what is shown again.
    m_showAgain = [this, &stocks, count, &grid, model, today] { Show(stocks, count, grid, model, today); };
    FetchExerciseCloses(ExpiredUnderlyings(stocks, count, today));
    // Shown without waiting for the fetch; the answer brings a second Show with the closes filled
    // in.
    Show(stocks, count, grid, model, today);
}

// m_exerciseAsked remembers the number each underlying was last asked with, and one never asked
// counts as 0. Only a greater need leads to a request: after asking with 10, a need of 15 asks
// again and a need of 8 does not.
void TPositionsPage::FetchExerciseCloses(const QHash<QString, int> &needed) {
    QHash<QString, int> missing;
    for (auto it = needed.cbegin(); it != needed.cend(); ++it)
        if (m_exerciseAsked.value(it.key()) < it.value())
            missing.insert(it.key(), it.value());
    if (missing.isEmpty())
        return;
    // Noted before the request goes out, so an Update during the wait does not send the same one
    // again.
    m_exerciseAsked.insert(missing);
    if (!m_history)
        m_history = std::make_unique<TVolatilityClient>(QuoteServerSetting());
    FetchExerciseHistory(*m_history, missing, [this, missing](const TExerciseHistory &history) {
        // Merged by code: closes fetched earlier for other underlyings stay, those for the same
        // one are replaced.
        m_exerciseCloses.insert(history.Closes);
        for (auto it = missing.cbegin(); it != missing.cend(); ++it)
            if (!history.Closes.contains(it.key()))
                m_exerciseAsked.remove(it.key()); // asked again at the next update
        if (m_showAgain)
            m_showAgain();
    });
}

// Rebuilds the lines and each cell from the arguments and the closes held so far, so it can be
// repeated at any time.
void TPositionsPage::Show(const TStockTable &stocks, int count, const TGridModel &grid,
                          const std::optional<TValuationInputs> &model, const QDate &today) {
    const TPositionInputs inputs{.Today = today, .Model = model, .ExerciseClose = ExerciseCloseFrom(m_exerciseCloses)};
    m_lines = PositionLines(PositionTable(stocks, count, inputs), model.has_value());
    const TProfitColours colours = ProfitColoursSetting();
    const QColor muted = palette().color(QPalette::Disabled, QPalette::Text);
    // Rows are replaced, never the model: the header keeps the widths the user dragged.
    m_model->setRowCount(int(m_lines.size()));
    for (int row = 0; row < m_lines.size(); ++row) {
        const TPositionLine &line = m_lines[row];
        // Record counts from 0 and the grid's row is one more: record 0 is grid row 1. A negative
        // Record has no grid row and so no reason.
        const QString reason = line.Record >= 0 ? MutedReason(grid, line.Record + 1) : QString();
        // A copy, so the reason added to the note below stays on screen only: m_lines, and with it
        // the copied and exported text, keeps the note as computed.
        QStringList cells = line.Cells;
        if (!reason.isEmpty()) {
            QString &note = cells[int(TPositionColumn::Note)];
            note = note.isEmpty() ? reason : note + QStringLiteral("；") + reason;
        }
        for (int col = 0; col < PositionColumnCount; ++col) {
            auto *item = new QStandardItem(cells[col]);
            if (col >= int(TPositionColumn::Quantity) && col < int(TPositionColumn::Note))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Grey goes before the gain and loss colours, so a figure from a stale price is not
            // coloured. A called line whose prices are not muted shows its note as the tooltip.
            if (!reason.isEmpty() || line.Called) {
                item->setForeground(muted);
                item->setToolTip(reason.isEmpty() ? cells[int(TPositionColumn::Note)] : reason);
            } else if (line.Signs[col] != 0) {
                item->setForeground(line.Signs[col] > 0 ? colours.Gain : colours.Loss);
            }
            if (line.Kind != TPositionLine::TKind::Position) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            // The model takes ownership of the item and deletes the one it replaces, so repeated
            // updates do not pile items up.
            m_model->setItem(row, col, item);
        }
    }
}

// Written in column order under the key the constructor reads, so the two must agree on both.
void TPositionsPage::SaveColumnWidths() const {
    QList<int> widths;
    for (int col = 0; col < PositionColumnCount; ++col)
        widths << m_table->columnWidth(col);
    SetColumnWidthsSetting(widths, WidthsKey);
}

// An empty selection leaves the clipboard as it was. The text comes from m_lines by row number,
// not from the cells.
void TPositionsPage::CopySelectedLines() const {
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(PositionsTabSeparated(m_lines, rows));
}

// Exports all lines, whatever is selected. Cancelling the dialog writes nothing.
void TPositionsPage::ExportCsv() {
    QFileDialog dialog(window(), QStringLiteral("导出CSV"),
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       QStringLiteral("CSV 文件 (*.csv)"));
    dialog.setObjectName(QStringLiteral("dlgExportPositions"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets this one.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("velmora-positions.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    try {
        // An EListFileError from the write ends in a message box, and the page stays as it is.
        WriteFileAtomically(dialog.selectedFiles().constFirst(), PositionsCsv(m_lines));
    } catch (const EListFileError &error) {
        QMessageBox::warning(window(), QStringLiteral("Velmora"), error.message());
    }
}
