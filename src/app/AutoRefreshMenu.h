// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QMenu;
class QWidget;

// The switch of automatic refresh: the setting AutoRefreshSeconds of
// $XDG_CONFIG_HOME/velmora/velmora.ini, the seconds between two refreshes in trading hours.

// 0 (off) when the key is absent, not a whole number, or 0 or below; a value below 10 is read as
// 10, so that the quote services are not asked more often than the menu offers.
int AutoRefreshSecondsSetting();
// Writes Seconds; 0 switches automatic refresh off.
void SetAutoRefreshSecondsSetting(int Seconds);

// The submenu "自动刷新" of the grid's context menu: "每 10 秒", "每 30 秒", "每 60 秒" and "关闭"
// (actions actAutoRefresh10, actAutoRefresh30, actAutoRefresh60, actAutoRefreshOff), one of them
// checked as the setting stands; its own action (actAutoRefresh) is checked while automatic
// refresh is on. Choosing an item, also the one already checked, writes the setting and calls
// Chosen with its seconds (0 for "关闭").
QMenu *CreateAutoRefreshMenu(QWidget *parent, std::function<void(int Seconds)> Chosen);
