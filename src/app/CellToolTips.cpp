// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CellToolTips.h"

#include <QEvent>
#include <QHelpEvent>
#include <QStyle>
#include <QTableView>
#include <QToolTip>

namespace {

// Whether the cell's text needs more than the cell's width, less the style's text margins.
bool TextIsCut(const QTableView &view, const QModelIndex &index, const QString &text) {
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const QFont font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>()
                                                            : view.font();
    return QFontMetrics(font).horizontalAdvance(text) + 2 * margin > view.columnWidth(index.column());
}

// Answers the viewport's tooltip events with CellToolTip.
class TCellToolTipFilter final : public QObject {
public:
    explicit TCellToolTipFilter(QTableView *view) : QObject(view), m_view(view) {}

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::ToolTip || watched != m_view->viewport())
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = m_view->indexAt(help->pos());
        const QString tip = index.isValid() ? CellToolTip(*m_view, index) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, m_view->viewport(), m_view->visualRect(index));
        return true;
    }

private:
    QTableView *m_view;
};

} // namespace

QString CellToolTip(const QTableView &view, const QModelIndex &index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString modelTip = index.data(Qt::ToolTipRole).toString();
    if (text.isEmpty() || !TextIsCut(view, index, text))
        return modelTip;
    return modelTip.isEmpty() ? text : text + u'\n' + modelTip;
}

void ShowWholeTextsInToolTips(QTableView *view) {
    view->viewport()->installEventFilter(new TCellToolTipFilter(view));
}
