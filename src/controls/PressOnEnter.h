// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPushButton;

// Makes Enter and Return press `button` while it has the keyboard focus, as Space does, without
// making it a default button: Enter in a field of the same window still presses nothing (Qt
// presses a focused button on Enter only when it is an auto-default button, and in a dialog an
// auto-default button becomes the default for the whole dialog once it has had the focus).
void PressOnEnter(QPushButton *button);
