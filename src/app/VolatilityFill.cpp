// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VolatilityFill.h"

#include "calc/HistoricalVolatilityFill.h"
#include "store/ListFileError.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString HistoricalHow = QStringLiteral("60日历史波动率");
const QString ImpliedHow = QStringLiteral("隐含波动率");

// The store's indexes of the selected grid rows that hold records, rising.
QList<int> SelectedIndexes(const QTableView *view) {
    QList<int> indexes;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        if (index.row() < LocalSetInfo->Count)
            indexes << index.row(); // model row r is grid row r + 1, record r
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

// Writes the plan, then says what it did and shows the table it left.
void WritePlan(QWidget *window, const TVolatilityFillPlan &plan, const QString &how, int asked,
               const TVolatilityFillHooks &hooks) {
    int dropped = 0;
    try {
        if (!plan.Writes.isEmpty() && !LocalSetInfo->SaveVolatilities(plan.Writes, &dropped))
            return; // the store has shown its message
    } catch (const EListFileError &error) {
        QMessageBox::critical(window, QStringLiteral("Velmora"), error.message());
        return;
    }
    const int written = int(plan.Writes.size()) - dropped;
    hooks.Refill();
    hooks.ShowStatus(VolatilityFillSummary(how, written, asked - written - dropped, plan.Reasons, dropped));
}

void FillHistorical(QTableView *view, const TVolatilityFillHooks &hooks, const std::shared_ptr<bool> &fetching) {
    const QList<int> indexes = SelectedIndexes(view);
    if (indexes.isEmpty())
        return;
    if (*fetching) {
        hooks.ShowStatus(QStringLiteral("正在取历史波动率，请稍候……"));
        return;
    }
    QList<TStockInfo> rows;
    for (const int index : indexes)
        rows << LocalSetInfo->Stocks[index];
    *fetching = true;
    hooks.ShowStatus(QStringLiteral("正在取 %1 行的正股历史波动率……").arg(rows.size()));
    TWindowVolatilityLookup &lookup = hooks.Lookup();
    FetchHistoricalVolatilities(
        rows,
        [&lookup](const QString &code, const TInstrumentKind &kind, auto done) {
            lookup.LookUp(code, kind, std::move(done));
        },
        [view = QPointer<QTableView>(view), rows, hooks, fetching](const THistoricalVolatilityFill &found) {
            *fetching = false;
            if (!view || !LocalSetInfo)
                return; // the window has closed meanwhile
            TVolatilityFillPlan plan;
            plan.Reasons = found.Reasons;
            for (qsizetype i = 0; i < rows.size(); ++i)
                if (found.Volatilities[i])
                    plan.Writes << TVolatilityWrite{rows[i].QZCode, rows[i].GPCode, *found.Volatilities[i]};
            WritePlan(view->window(), plan, HistoricalHow, int(rows.size()), hooks);
        });
}

} // namespace

TVolatilityFillPlan ImpliedVolatilityPlan(const TGridModel &Grid, const TLocalSetInfo &Store, const QList<int> &Indexes) {
    TVolatilityFillPlan plan;
    for (const int index : Indexes) {
        const TStockInfo &stock = Store.Stocks[index];
        const TGridRowValues *values = Grid.RowValues(index + 1);
        const TFigure figure =
            values && values->Calculation ? values->Calculation->ImpliedVolatility : TFigure(TNoFigure::NoValue);
        const QString code = stock.QZCode.trimmed();
        // A pass with the model on leaves its tooltip on the cell, also where it found no figure.
        if (const double *percent = std::get_if<double>(&figure); percent && *percent > 0)
            plan.Writes << TVolatilityWrite{stock.QZCode, stock.GPCode, std::round(*percent * 100) / 1e4};
        else if (!values || !values->Calculation || Grid.ToolTip(TGridColumn::ImpliedVolatility, index + 1).isEmpty())
            plan.Reasons << QStringLiteral("%1：未按期权模型计算").arg(code);
        else if (figure == TFigure(TNoFigure::NoSolution))
            plan.Reasons << QStringLiteral("%1：隐含波动率无解").arg(code);
        else
            plan.Reasons << QStringLiteral("%1：无隐含波动率").arg(code);
    }
    return plan;
}

QString VolatilityFillSummary(const QString &How, int Written, int Left, const QStringList &Reasons, int Dropped) {
    QString summary = QStringLiteral("已以%1填写 %2 行").arg(How).arg(Written);
    if (Left > 0)
        summary += QStringLiteral("；%1 行未改：%2").arg(Left).arg(Reasons.join(QStringLiteral("；")));
    if (Dropped > 0)
        summary += QStringLiteral("；%1 行已被其他程序删除").arg(Dropped);
    return summary;
}

QAction *AddVolatilityFillMenu(QTableView *view, const TGridModel &grid, TVolatilityFillHooks hooks) {
    auto *menu = new QMenu(QStringLiteral("波动率…"), view);
    menu->setObjectName(QStringLiteral("mnuVolatilityFill"));
    QAction *historical = menu->addAction(QStringLiteral("以历史波动率填写（60日）"));
    historical->setObjectName(QStringLiteral("actHistoricalVolatilityFill"));
    QObject::connect(historical, &QAction::triggered, view,
                     [view, hooks, fetching = std::make_shared<bool>(false)] { FillHistorical(view, hooks, fetching); });
    QAction *implied = menu->addAction(QStringLiteral("以隐含波动率填写"));
    implied->setObjectName(QStringLiteral("actImpliedVolatilityFill"));
    QObject::connect(implied, &QAction::triggered, view, [view, &grid, hooks] {
        const QList<int> indexes = SelectedIndexes(view);
        if (!indexes.isEmpty())
            WritePlan(view->window(), ImpliedVolatilityPlan(grid, *LocalSetInfo, indexes), ImpliedHow,
                      int(indexes.size()), hooks);
    });
    QAction *item = menu->menuAction();
    item->setObjectName(QStringLiteral("actVolatilityFill"));
    view->addAction(item);
    return item;
}
