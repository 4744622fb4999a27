#pragma once

#include <QString>

// Where the quote refresh finds its server and keeps its last answer.

// The quote server's address (scheme, host and optional port) when the settings file names none.
inline constexpr auto DefaultQuoteServer = "http://127.0.0.1:8765";

// $XDG_CONFIG_HOME/velmora/velmora.ini (~/.config/velmora/velmora.ini).
QString QuoteSettingsFilePath();

// The key QuoteServer of the settings file, trimmed; DefaultQuoteServer when the file, the key
// or its value is missing or blank.
QString QuoteServerSetting();

// $XDG_CACHE_HOME/velmora/kemo.htm (~/.cache/velmora/kemo.htm): the file that holds the last
// quote answer. Neither the file nor its folder is created here.
QString AnswerFilePath();
