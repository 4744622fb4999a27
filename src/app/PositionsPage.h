// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/ExerciseClose.h"
#include "calc/PositionLines.h"
#include "calc/WarrantValuation.h"
#include "common/StockInfo.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStandardItemModel;
class QTableView;
class TGridModel;
class TVolatilityClient;

// The main window's page "持仓盈亏": the rows held (PositionLines.h), each underlying's subtotal
// and the total, in the table tvPositions. Gains and losses are coloured as ProfitColours says
// (the sign is in the text too); a position whose price the grid shows muted (not refreshed) is
// muted here, with the grid cell's tooltip as its reason; the sums are bold. The columns keep
// the widths the user gives them across updates. Its context menu: "复制所选行" (Ctrl+C, the
// header and the selected lines as tab-separated lines), "导出CSV…" (the whole table,
// PositionsCsv, written atomically) and "盈亏图…".
class TPositionsPage final : public QWidget {
public:
    // `openPnlChart` opens the P&L chart of an underlying's positions: "盈亏图…" of the context
    // menu (actPnlChartPositions) and a double-click give it the current line's underlying.
    explicit TPositionsPage(std::function<void(const QString &underlying)> openPnlChart, QWidget *parent = nullptr);
    ~TPositionsPage() override;

    // Shows the positions of records 0..count-1 of `stocks`, with `model` for the sensitivities;
    // `grid` holds the same rows (grid row = record + 1) and says which prices are muted. When held
    // rows have expired, it asks the quote server for their underlyings' unadjusted closes (once
    // per underlying, not again for the closes it has) and shows the page again with their
    // exercise values when they come; with none expired it asks nothing.
    void Update(const TStockTable &stocks, int count, const TGridModel &grid,
                const std::optional<TValuationInputs> &model, const QDate &today);

    // The columns' widths kept in the settings file ([Window] PositionColumnWidths), restored when
    // the page is made and saved with the window's size.
    void SaveColumnWidths() const;

    // The lines shown, in order.
    const QList<TPositionLine> &Lines() const { return m_lines; }
    QTableView *Table() const { return m_table; }

private:
    void Show(const TStockTable &stocks, int count, const TGridModel &grid,
              const std::optional<TValuationInputs> &model, const QDate &today);
    // Asks the closes of `needed` the page lacks; Update shows the page again when they come.
    void FetchExerciseCloses(const QHash<QString, int> &needed);
    void CopySelectedLines() const;
    void ExportCsv();

    QTableView *m_table = nullptr;
    QStandardItemModel *m_model = nullptr;
    QList<TPositionLine> m_lines;
    std::function<void(const QString &)> m_openPnlChart;
    void OpenPnlChart() const;

    // The expired rows' unadjusted closes, and the days fetched (or being fetched) of each underlying.
    TExerciseCloses m_exerciseCloses;
    QHash<QString, int> m_exerciseAsked;
    std::unique_ptr<TVolatilityClient> m_history; // made on the first need, with the quote server's setting
    // What the last Update showed, shown again when closes come.
    std::function<void()> m_showAgain;
};
