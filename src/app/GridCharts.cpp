// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GridCharts.h"

#include "charts/ChartWindow.h"
#include "calc/PnlChart.h"
#include "calc/SmileChart.h"
#include "calc/ValueChart.h"
#include "grid/GridColumn.h"
#include "store/uXMLControl.h"

#include <QAction>
#include <QTableView>

namespace {

bool IsListRow(int row) {
    return LocalSetInfo && row >= 1 && row <= LocalSetInfo->Count;
}

void OpenValueChart(QWidget *window, int row, const TGridChartInputs &inputs) {
    if (IsListRow(row))
        NewValueChartWindow(ValueChart(LocalSetInfo->Stocks[row - 1], inputs.Model()), window)->show();
}

void OpenSmileChart(QWidget *window, int row, const TGridChartInputs &inputs) {
    if (!IsListRow(row))
        return;
    NewSmileChartWindow(SmileChart(LocalSetInfo->Stocks, LocalSetInfo->Count, row - 1, inputs.Model(),
                                   inputs.Historical(LocalSetInfo->Stocks[row - 1].GPCode)),
                        window)
        ->show();
}

// Of every position on the row's underlying.
void OpenPnlChart(QWidget *window, int row, const TGridChartInputs &inputs) {
    if (IsListRow(row))
        NewPnlChartWindow(PnlChart(LocalSetInfo->Stocks, LocalSetInfo->Count, LocalSetInfo->Stocks[row - 1].GPCode,
                                   inputs.Model()),
                          window)
            ->show();
}

QAction *NewAction(QTableView *view, const char *name, const QString &text) {
    auto *action = new QAction(text, view);
    action->setObjectName(QString::fromLatin1(name));
    view->addAction(action);
    return action;
}

} // namespace

void AddGridCharts(QTableView *view, QWidget *window, TGridChartInputs inputs) {
    QObject::connect(NewAction(view, "actValueChart", QStringLiteral("价值图…")), &QAction::triggered,
                     window, [window, inputs] { OpenValueChart(window, inputs.CurrentRow(), inputs); });
    QObject::connect(NewAction(view, "actSmileChart", QStringLiteral("波动率微笑…")), &QAction::triggered,
                     window, [window, inputs] { OpenSmileChart(window, inputs.CurrentRow(), inputs); });
    QObject::connect(NewAction(view, "actPnlChart", QStringLiteral("盈亏图…")), &QAction::triggered, window,
                     [window, inputs] { OpenPnlChart(window, inputs.CurrentRow(), inputs); });
    // Model column c is grid column c + 1.
    QObject::connect(view, &QAbstractItemView::doubleClicked, window,
                     [window, inputs](const QModelIndex &index) {
                         if (index.column() + 1 == ColumnIndex(TGridColumn::WarrantName))
                             OpenValueChart(window, index.row() + 1, inputs);
                     });
}
