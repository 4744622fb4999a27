// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

// Where the quote refresh finds its server and keeps its last answer.

// The quote server's address (scheme, host and optional port) when the settings file names none.
inline constexpr auto DefaultQuoteServer = "http://127.0.0.1:8765";

// $XDG_CONFIG_HOME/velmora/velmora.ini (~/.config/velmora/velmora.ini).
QString QuoteSettingsFilePath();

// The key QuoteServer of the settings file, trimmed; DefaultQuoteServer when the file, the key
// or its value is missing or blank. The value is returned as it stands: the quote client refuses
// one that IsQuoteServerAddress does not accept.
QString QuoteServerSetting();

// Two requests for each of at most 60 warrants.
inline constexpr int MaxQuoteConnections = 120;

// The key QuoteConnections of the settings file: how many quote requests a refresh keeps under
// way at once, 1 to 120. When the file, the key or a number in that range is missing: 120 for a
// server on this machine (the bundled gateway, where connections cost little: with every request
// of a refresh under way at once, it gathers them into one round of upstream requests), 6 for a
// server elsewhere.
int QuoteConnectionsSetting(const QString &QuoteServer);

// Whether QuoteServer names this machine (127.0.0.0/8, ::1, ::ffff:127.0.0.0/104 or "localhost"
// in any case).
bool IsLoopbackServer(const QString &QuoteServer);

// Whether Value can be the quote server's address: an http or https URL with a host, an optional
// port, and nothing after them but an optional "/" (no user info, other path, query or
// fragment). Anything else would send the requests to something other than a quote server: a
// file: address reads a local file as the answer, a path, query or fragment changes the request.
// A host and port without a scheme ("127.0.0.1:8765") is refused too.
bool IsQuoteServerAddress(const QString &Value);

// $XDG_CACHE_HOME/velmora/kemo.htm (~/.cache/velmora/kemo.htm): the file that holds the last
// quote answer. Neither the file nor its folder is created here.
QString AnswerFilePath();

// The group [OptionLimits] of the settings file: an ETF option's limit parameter p per fund
// code ("159915=0.2"), overriding the built-in table. A value that is not a number above 0 and
// at most 1 is left out.
QHash<QString, double> OptionLimitsSetting();
