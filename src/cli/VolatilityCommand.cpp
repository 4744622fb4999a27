// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VolatilityCommand.h"

#include "cli/GridCommand.h"
#include "cli/RunUntilDone.h"
#include "quotes/ExchangeSymbol.h"
#include "quotes/QuoteSettings.h"
#include "quotes/VolatilityClient.h"

#include <functional>

int RunVolatilityCommand(const QStringList &Codes, const QString &QuoteServer, std::FILE *out, std::FILE *err) {
    TVolatilityClient client(QuoteServer.isEmpty() ? QuoteServerSetting() : QuoteServer);
    QStringList header{QStringLiteral("代码")};
    for (const int window : VolatilityWindows)
        header << QStringLiteral("%1日").arg(window);
    header << QStringLiteral("截至");
    std::fputs(qUtf8Printable(header.join(u'\t') + u'\n'), out);
    int status = 0;
    // One look-up after another, in the order of the codes, within one event loop.
    std::function<void(qsizetype)> lookUpFrom;
    RunUntilDone([&](std::function<void()> done) {
        lookUpFrom = [&, done](qsizetype next) {
            if (next == Codes.size()) {
                done();
                return;
            }
            const QString &code = Codes[next];
            client.LookUp(ExchangeSymbol(code), [&, next, code](const TVolatilityResult &result) {
                QStringList line{code};
                if (result.Figures) {
                    for (const std::optional<double> &figure : result.Figures->Figures)
                        line << VolatilityText(figure);
                    line << result.Figures->LastClose.toString(Qt::ISODate);
                } else {
                    line << QStringList(int(VolatilityWindows.size()) + 1, QString());
                    std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: %1：%2\n").arg(code, result.Failure)), err);
                    status = PricesKeptStatus;
                }
                std::fputs(qUtf8Printable(line.join(u'\t') + u'\n'), out);
                std::fflush(out);
                lookUpFrom(next + 1);
            });
        };
        lookUpFrom(0);
    });
    return status;
}
