// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ListHint.h"

#include "store/uXMLControl.h"

#include <QStatusBar>
#include <QVariant>

namespace {

// The hint the bar got last, kept on the bar itself.
constexpr char ShownHint[] = "velmoraListHint";

} // namespace

QString ListHint(const TLocalSetInfo &store, const QDate &today) {
    QString state;
    if (store.Count == 0)
        state = QStringLiteral("列表为空");
    else if (store.ExpiredStocks(today).size() == store.Count)
        state = QStringLiteral("列表中的合约均已到期");
    else
        return {};
    return QStringLiteral("%1：右键选择“加入期权链…”，或运行 velmora-cli add --chain 510050 --month %2")
        .arg(state, today.toString(QStringLiteral("yyMM")));
}

void ShowListHint(QStatusBar &bar, const TLocalSetInfo &store, const QDate &today) {
    const QString hint = ListHint(store, today);
    const QString shown = bar.property(ShownHint).toString();
    if (hint == shown)
        return;
    if (!hint.isEmpty())
        bar.showMessage(hint);
    else if (bar.currentMessage() == shown)
        bar.clearMessage();
    bar.setProperty(ShownHint, hint);
}
