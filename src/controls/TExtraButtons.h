// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class TNumberEdit;

// Captions of up to three extra keys in a fourth column of the pop-up number pad, one per row
// from the top. An empty caption means the key is absent.
struct TExtraButtons {
    QString Extra1;
    QString Extra2;
    QString Extra3;
};

// Raised when an extra key of the pad is clicked. idx is 1, 2 or 3 for Extra1, Extra2, Extra3;
// value holds the field's number on entry, and a handler that changes it has the field show
// the new value.
using TExtraButtonClickEvent = std::function<void(TNumberEdit *Sender, int idx, double &value)>;
