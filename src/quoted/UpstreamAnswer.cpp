#include "UpstreamAnswer.h"

#include <cmath>

namespace {

std::optional<double> PositivePrice(const QString &text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> LastOrPreviousClose(const QString &Last, const QString &PreviousClose) {
    if (const std::optional<double> last = PositivePrice(Last))
        return last;
    return PositivePrice(PreviousClose);
}
