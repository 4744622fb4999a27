// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

// The number and date conventions of the default Chinese settings, fixed in one place so that
// the list file and the screen read the same on every machine.
namespace FormatSettings {
inline constexpr QChar DecimalSeparator = u'.';
inline constexpr auto ShortDateFormat = "yyyy-M-d";
inline constexpr auto LongDateFormat = "yyyy年M月d日";
} // namespace FormatSettings
