// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/DateText.h"

#include <optional>

// The reading forms of the list file's values, from the parser's UTF-8 attribute text. The plain
// forms the store itself writes ("4.5", "0", "2006-1-1") are read directly; any other text goes
// through the common number and date texts, so both ways give the same value, and the same
// refusal, for every text.

// A number in the number syntax; nothing when the text is none.
std::optional<double> ReadListNumber(const char *text);
// A 32-bit integer; nothing when the text is none.
std::optional<int> ReadListInteger(const char *text);
// A date "yyyy-M-d", optionally followed by a time of day; nothing when the text is none.
std::optional<TDateTime> ReadListDate(const char *text);
