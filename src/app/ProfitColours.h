// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The colours of gains and losses. The mainland convention (the default) paints a gain red and a
// loss green; Hong Kong's local tools the other way round: the setting ProfitColours=green-up of
// velmora.ini (QuoteSettingsFilePath) chooses it, red-up or anything else the mainland's.
struct TProfitColours {
    QColor Gain, Loss;
};

inline constexpr QRgb ProfitRed = 0xdd0000;
inline constexpr QRgb ProfitGreen = 0x008800;

// The setting as the settings file holds it now.
TProfitColours ProfitColoursSetting();
