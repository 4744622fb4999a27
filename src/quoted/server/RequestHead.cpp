// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/server/RequestHead.h"

#include <algorithm>
#include <cctype>

namespace {

TRequestHead Refused(int status, const char *reason) {
    TRequestHead head;
    head.State = TRequestHead::TState::Refused;
    head.Status = status;
    head.Reason = reason;
    return head;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Whether the comma-separated list Value holds Token ("keep-alive, Upgrade").
bool ListHolds(std::string_view value, std::string_view token) {
    while (!value.empty()) {
        const size_t comma = std::min(value.find(','), value.size());
        if (EqualsIgnoringCase(Trimmed(value.substr(0, comma)), token))
            return true;
        value.remove_prefix(std::min(comma + 1, value.size()));
    }
    return false;
}

// Reads "GET /path?query HTTP/1.1" into Head; false when it is no such line.
bool ReadRequestLine(std::string_view line, TRequestHead &head, int &refusal) {
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
        refusal = 400;
        return false;
    }
    const std::string_view method = line.substr(0, first);
    std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    if ((version != "HTTP/1.1" && version != "HTTP/1.0") || target.empty() || target.front() != '/') {
        refusal = 400;
        return false;
    }
    if (method != "GET") {
        refusal = 405;
        return false;
    }
    target = target.substr(0, target.find('#'));
    const size_t query = target.find('?');
    head.Request.method = "GET";
    head.Request.target = std::string(target);
    head.Request.path = httplib::detail::decode_url(std::string(target.substr(0, query)), false);
    if (query != std::string_view::npos)
        httplib::detail::parse_query_text(std::string(target.substr(query + 1)), head.Request.params);
    head.KeepAlive = version == "HTTP/1.1";
    return true;
}

} // namespace

TRequestHead ReadRequestHead(std::string_view Received, const TGatewayLimits &Limits) {
    // Its end, the first empty line, and its number of lines, within the limits.
    size_t end = std::string_view::npos;
    int lines = 0;
    for (size_t start = 0; start < Received.size();) {
        const size_t newline = Received.find('\n', start);
        if (newline == std::string_view::npos)
            break;
        if (newline == start || (newline == start + 1 && Received[start] == '\r')) {
            end = newline + 1;
            break;
        }
        if (++lines > Limits.MaxHeaderLines + 1)
            return Refused(431, "too many header lines");
        start = newline + 1;
    }
    if ((end == std::string_view::npos ? Received.size() : end) > Limits.MaxHeaderBytes)
        return Refused(431, "request head too large");
    if (end == std::string_view::npos)
        return {};
    if (lines == 0)
        return Refused(400, "no request line");

    TRequestHead head;
    bool first = true;
    bool keepAliveAsked = false;
    bool closeAsked = false;
    size_t start = 0;
    for (int index = 0; index < lines; ++index) {
        const size_t newline = Received.find('\n', start);
        std::string_view line = Received.substr(start, newline - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = newline + 1;
        if (first) {
            first = false;
            int refusal = 0;
            if (!ReadRequestLine(line, head, refusal))
                return Refused(refusal, refusal == 405 ? "only GET is served" : "malformed request line");
            continue;
        }
        const size_t colon = line.find(':');
        const std::string_view name = line.substr(0, colon);
        if (colon == std::string_view::npos || name.empty() || name.find_first_of(" \t") != std::string_view::npos)
            return Refused(400, "malformed header line");
        const std::string_view value = Trimmed(line.substr(colon + 1));
        if (EqualsIgnoringCase(name, "Connection")) {
            keepAliveAsked = keepAliveAsked || ListHolds(value, "keep-alive");
            closeAsked = closeAsked || ListHolds(value, "close");
        } else if ((EqualsIgnoringCase(name, "Content-Length") && value != "0") ||
                   EqualsIgnoringCase(name, "Transfer-Encoding")) {
            return Refused(413, "no request body is served");
        }
    }
    head.State = TRequestHead::TState::Complete;
    head.Length = end;
    head.KeepAlive = !closeAsked && (head.KeepAlive || keepAliveAsked);
    return head;
}
