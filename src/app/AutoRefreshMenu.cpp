// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AutoRefreshMenu.h"

#include "quotes/QuoteSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSettings>

namespace {

const auto AutoRefreshKey = QStringLiteral("AutoRefreshSeconds");
constexpr int ShortestInterval = 10;
constexpr int OfferedIntervals[] = {10, 30, 60};

} // namespace

int AutoRefreshSecondsSetting() {
    const QSettings settings(QuoteSettingsFilePath(), QSettings::IniFormat);
    bool isNumber = false;
    const int seconds = settings.value(AutoRefreshKey).toString().trimmed().toInt(&isNumber);
    if (!isNumber || seconds <= 0)
        return 0;
    return qMax(seconds, ShortestInterval);
}

void SetAutoRefreshSecondsSetting(int Seconds) {
    QSettings settings(QuoteSettingsFilePath(), QSettings::IniFormat);
    settings.setValue(AutoRefreshKey, qMax(Seconds, 0));
}

QMenu *CreateAutoRefreshMenu(QWidget *parent, std::function<void(int Seconds)> Chosen) {
    auto *menu = new QMenu(QStringLiteral("自动刷新"), parent);
    menu->setObjectName(QStringLiteral("mnuAutoRefresh"));
    QAction *switchAction = menu->menuAction();
    switchAction->setObjectName(QStringLiteral("actAutoRefresh"));
    switchAction->setCheckable(true);
    switchAction->setToolTip(QStringLiteral("交易时间内按所选间隔自动获取实盘数据并计算结果（北京时间）"));
    auto *group = new QActionGroup(menu);
    const int current = AutoRefreshSecondsSetting();
    const auto addItem = [&](int seconds, const QString &text, const QString &name) {
        QAction *item = menu->addAction(text);
        item->setObjectName(name);
        item->setCheckable(true);
        item->setChecked(seconds == current);
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, menu, [seconds, switchAction, Chosen] {
            SetAutoRefreshSecondsSetting(seconds);
            switchAction->setChecked(seconds > 0);
            Chosen(seconds);
        });
    };
    for (const int seconds : OfferedIntervals)
        addItem(seconds, QStringLiteral("每 %1 秒").arg(seconds),
                QStringLiteral("actAutoRefresh%1").arg(seconds));
    addItem(0, QStringLiteral("关闭"), QStringLiteral("actAutoRefreshOff"));
    switchAction->setChecked(current > 0);
    return menu;
}
