// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/ExerciseHistory.h"

#include <algorithm>
#include <memory>

namespace {

struct TFetch {
    TVolatilityClient *client = nullptr;
    QList<std::pair<QString, int>> asked; // symbol, days; in a fixed order
    qsizetype next = 0;
    TExerciseHistory history;
    std::function<void(const TExerciseHistory &)> done;
};

void FetchNext(const std::shared_ptr<TFetch> &fetch) {
    if (fetch->next == fetch->asked.size()) {
        fetch->done(fetch->history);
        return;
    }
    // Named copies, not a structured binding: older compilers do not capture those.
    const QString symbol = fetch->asked[fetch->next].first;
    const int days = fetch->asked[fetch->next++].second;
    fetch->client->LookUpUnadjustedCloses(symbol, days, [fetch, symbol](const TVolatilityClient::TClosesResult &result) {
        if (result.Closes)
            fetch->history.Closes.insert(symbol, *result.Closes);
        else
            // The gateway's reasons name the symbol already; a transport failure does not.
            fetch->history.Failures << (result.Failure.startsWith(symbol)
                                            ? result.Failure
                                            : QStringLiteral("%1：%2").arg(symbol, result.Failure));
        FetchNext(fetch);
    });
}

} // namespace

void FetchExerciseHistory(TVolatilityClient &Client, const QHash<QString, int> &Needed,
                          std::function<void(const TExerciseHistory &)> Done) {
    auto fetch = std::make_shared<TFetch>();
    fetch->client = &Client;
    for (auto it = Needed.cbegin(); it != Needed.cend(); ++it)
        fetch->asked.append({it.key(), it.value()});
    std::ranges::sort(fetch->asked);
    fetch->done = std::move(Done);
    FetchNext(fetch);
}
