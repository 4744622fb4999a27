// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"

#include <QString>

#include <optional>

// A callable bull/bear contract against its call level (a row of a kind with CallLevel,
// InstrumentKind.h; QZLX 0 a bull, 1 a bear). The contract is called (a mandatory call event) as
// soon as its underlying trades at or beyond the call level: at or below it for a bull, at or
// above it for a bear. The refresh brings the underlying's last price alone, so that is what is
// judged; a last price that came back across the level after the event is not seen.

// What a called contract's holder gets: category N nothing, category R a residual value that the
// issuer fixes only after the event (from the underlying's extreme over the rest of the session
// and the next one), which Velmora cannot know.
enum class TResidualValue {
    NotCalled,  // trading on, the last price is the contract's value
    None,       // called, category N (or no category): its market value is 0
    NotYetFixed // called, category R: its market value is unknown ("—")
};

struct TCallLevelState {
    // (S - call level) / S for a bull, (call level - S) / S for a bear, as a fraction; nothing
    // when the row has no call level or no underlying price above 0.
    std::optional<double> Distance;
    bool Called = false; // the distance is 0 or below
    TResidualValue Residual = TResidualValue::NotCalled;
};

// The state of `stock` from its underlying's last price ZXGPJG and its SHJ, QZLX and NRLB; every
// row of a kind without a call level is not called and has no distance.
TCallLevelState CallLevelState(const TStockInfo &stock);

// Whether a row that is not called lies within `warning` (a fraction, 0.02 for 2 %) of its call level.
bool NearCallLevel(const TCallLevelState &state, double warning);

// The mark of a called contract, "已收回（强制收回事件）".
QString CalledText();

// The tooltip of a contract's name and of its columns 4 to 6: "距收回价 8.93%", led by CalledText()
// on its own line once called; empty without a distance.
QString CallLevelToolTip(const TCallLevelState &state);
