// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VolatilityCommand.h"

#include "cli/GridCommand.h"
#include "quotes/ExchangeSymbol.h"
#include "quotes/QuoteSettings.h"
#include "quotes/VolatilityClient.h"

int RunVolatilityCommand(const QStringList &Codes, const QString &QuoteServer, std::FILE *out, std::FILE *err) {
    TVolatilityClient client(QuoteServer.isEmpty() ? QuoteServerSetting() : QuoteServer);
    QStringList header{QStringLiteral("代码")};
    for (const int window : VolatilityWindows)
        header << QStringLiteral("%1日").arg(window);
    header << QStringLiteral("截至");
    std::fputs(qUtf8Printable(header.join(u'\t') + u'\n'), out);
    int status = 0;
    for (const QString &code : Codes) {
        const TVolatilityResult result = client.Fetch(ExchangeSymbol(code));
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
    }
    return status;
}
