#include "WindowVolatilityLookup.h"

TWindowVolatilityLookup::TWindowVolatilityLookup(const QString &QuoteServer) : m_client(QuoteServer) {}

void TWindowVolatilityLookup::LookUp(const QString &code, TDone done) {
    m_client.LookUp(code, [this, code, done = std::move(done)](const TVolatilityResult &result) {
        if (result.Figures)
            m_fetched.insert(code, *result.Figures);
        done(result);
    });
}

std::optional<THistoricalVolatility> TWindowVolatilityLookup::Fetched(const QString &Code) const {
    const auto found = m_fetched.constFind(Code.trimmed());
    if (found == m_fetched.cend())
        return std::nullopt;
    return *found;
}
