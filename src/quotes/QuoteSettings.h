#pragma once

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

// Whether Value can be the quote server's address: an http or https URL with a host, an optional
// port, and nothing after them but an optional "/" (no user info, other path, query or
// fragment). Anything else would send the requests to something other than a quote server: a
// file: address reads a local file as the answer, a path, query or fragment changes the request.
// A host and port without a scheme ("127.0.0.1:8765") is refused too.
bool IsQuoteServerAddress(const QString &Value);

// $XDG_CACHE_HOME/velmora/kemo.htm (~/.cache/velmora/kemo.htm): the file that holds the last
// quote answer. Neither the file nor its folder is created here.
QString AnswerFilePath();
