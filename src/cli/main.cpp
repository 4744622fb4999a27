// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChartCommand.h"
#include "cli/GridCommand.h"
#include "cli/ListCommands.h"
#include "quotes/QuoteSettings.h"
#include "cli/VolatilityCommand.h"
#include "common/InstrumentKind.h"
#include "store/uXMLControl.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char *argv[]) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Velmora without a window: prints the warrant grid as tab-separated UTF-8 lines or as CSV, "
                       "adds ETF options and Hong Kong warrants by their codes, removes expired rows, prints the historical volatility "
                       "of stocks and funds, or draws a row's value chart or volatility smile as PNG.\n\n"
                       "velmora-cli volatility [--quote-server URL] CODE...: for each code as stored in the list "
                       "(its exchange chosen by the code alone; 5 digits or letters only: Hong Kong) a line of "
                       "the code, the 20-, 60- and 250-day historical volatility (\"0.00%\", or \"数据不足\" when "
                       "the history is too short) and the date of the last close, tab-separated under the header "
                       "\"代码 20日 60日 250日 截至\"; the closes are the quote server's backward-adjusted daily "
                       "history, the figure the sample deviation of daily log returns times the square root of "
                       "243. A code whose history cannot be fetched gets empty fields and its reason on standard "
                       "error.\n\n"
                       "velmora-cli chart [--file PATH] [--smile] --row N --out FILE.png [--size 800x500] "
                       "[--date YYYY-MM-DD]: draws the value chart of grid row N (the option model's value of one "
                       "warrant on the valuation date and at exercise against the underlying's price, the market "
                       "price, the strike, today's price and the break-even), or with --smile the implied "
                       "volatility of the rows sharing its underlying and exercise date against their strikes, "
                       "with the option model on and the list file's rate, as the window draws them; without a "
                       "display (the offscreen platform unless QT_QPA_PLATFORM names another). A row the model "
                       "cannot value writes no file and says why.\n\n"
                       "Exit status: 0 on success; 3 when --refresh could not fetch some or all prices (they keep "
                       "their old values, the summary on standard error says why), add could not look up some "
                       "code (the others are added) or volatility could not fetch some history; 1 for an error "
                       "that stops the command (a list file that cannot be read or written, bad options, added "
                       "rows that would not fit, a chart that cannot be drawn)."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("grid: load the warrant list and print the grid. add CODE...: add ETF options by "
                       "their 8-digit codes, Hong Kong warrants by their 5-digit codes (or add --chain FUND "
                       "--month YYMM). remove --expired: remove "
                       "every row whose exercise date is before today. volatility CODE...: print the codes' "
                       "historical volatility. chart: draw a row's value chart or smile as PNG."),
        QStringLiteral("grid|add|remove|volatility|chart"));
    parser.addPositionalArgument(QStringLiteral("codes"),
                                 QStringLiteral("With add: contract codes. With volatility: stock or fund codes."),
                                 QStringLiteral("[CODE...]"));
    const QCommandLineOption fileOption(
        QStringLiteral("file"),
        QStringLiteral("The list file (default: %1).").arg(QStringLiteral("$XDG_DATA_HOME/velmora/QZ_Info.XML")),
        QStringLiteral("PATH"));
    const QCommandLineOption calcOption(
        QStringLiteral("calc"), QStringLiteral("Run the calculation pass before printing."));
    const QCommandLineOption refreshOption(
        QStringLiteral("refresh"),
        QStringLiteral("Fetch every warrant's and stock's last price from the quote server and save "
                       "them before printing (and before --calc). A price that cannot be fetched keeps its old "
                       "value. The summary goes to standard error, the progress too when it is a terminal."));
    const QCommandLineOption quoteServerOption(
        QStringLiteral("quote-server"),
        QStringLiteral("The quote server for --refresh, add and volatility, scheme, host and optional port (default: the "
                       "QuoteServer setting of %1, else %2).")
            .arg(QuoteSettingsFilePath(), QString::fromLatin1(DefaultQuoteServer)),
        QStringLiteral("URL"));
    const QCommandLineOption valuationOption(
        QStringLiteral("valuation"),
        QStringLiteral("With --calc: black-scholes fills the time value and the implied volatility "
                       "(columns 9 and 13) from the option model; none (the default) shows ***."),
        QStringLiteral("MODEL"));
    const QCommandLineOption dateOption(
        QStringLiteral("date"),
        QStringLiteral("The option model's valuation date for grid and chart, YYYY-MM-DD (default: tomorrow)."),
        QStringLiteral("DATE"));
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        QStringLiteral("tsv (the default): tab-separated lines, PriceValid last; csv: the CSV file "
                       "the window exports (UTF-8 with a byte-order mark, RFC 4180 quoting)."),
        QStringLiteral("tsv|csv"), QStringLiteral("tsv"));
    const QCommandLineOption chainOption(
        QStringLiteral("chain"),
        QStringLiteral("With add: every contract of this fund (6 digits) and --month, calls then puts by rising strike."),
        QStringLiteral("FUND"));
    const QCommandLineOption monthOption(QStringLiteral("month"),
                                         QStringLiteral("With --chain: the expiry month, YYMM."),
                                         QStringLiteral("YYMM"));
    const QCommandLineOption strikesOption(
        QStringLiteral("strikes"),
        QStringLiteral("With --chain: only the N strikes nearest the fund's price on each side."),
        QStringLiteral("N"));
    const QCommandLineOption expiredOption(
        QStringLiteral("expired"), QStringLiteral("With remove: the rows whose exercise date is before today."));
    const QCommandLineOption rowOption(QStringLiteral("row"),
                                       QStringLiteral("With chart: the grid row (1 is the first warrant)."),
                                       QStringLiteral("N"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("With chart: the PNG file to write."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("With chart: the picture's size in pixels (default 800x500)."),
                                        QStringLiteral("WxH"), QStringLiteral("800x500"));
    const QCommandLineOption smileOption(
        QStringLiteral("smile"), QStringLiteral("With chart: the volatility smile instead of the value chart."));
    parser.addOption(rowOption);
    parser.addOption(outOption);
    parser.addOption(sizeOption);
    parser.addOption(smileOption);
    parser.addOption(chainOption);
    parser.addOption(monthOption);
    parser.addOption(strikesOption);
    parser.addOption(expiredOption);
    parser.addOption(fileOption);
    parser.addOption(calcOption);
    parser.addOption(valuationOption);
    parser.addOption(dateOption);
    parser.addOption(refreshOption);
    parser.addOption(quoteServerOption);
    parser.addOption(formatOption);

    // Only chart draws, and Qt Charts needs a QApplication: chart makes one on the offscreen
    // platform, the other commands stay without a display. A first parse finds the command;
    // process() reports what is wrong once the application exists.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    const bool drawing = parser.positionalArguments().value(0) == u"chart";
    if (drawing && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app(drawing ? new QApplication(argc, argv)
                                                        : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("velmora-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    parser.process(*app);

    const QStringList commands = parser.positionalArguments();
    const QString command = commands.value(0);
    const auto fail = [](const QString &message) {
        std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: %1\n").arg(message)), stderr);
        return 1;
    };
    const QString fileName = parser.isSet(fileOption) ? parser.value(fileOption) : DefaultListFilePath();
    const QString quoteServer = parser.value(quoteServerOption).trimmed();
    if (!quoteServer.isEmpty() && !IsQuoteServerAddress(quoteServer))
        return fail(QStringLiteral("行情服务器地址无效：%1 (expected http:// or https:// with a host and an "
                                   "optional port)")
                        .arg(quoteServer));
    const bool chartOptions = parser.isSet(rowOption) || parser.isSet(outOption) || parser.isSet(sizeOption) ||
                              parser.isSet(smileOption);
    if (command == u"chart") {
        for (const QCommandLineOption *option : {&calcOption, &valuationOption, &refreshOption, &quoteServerOption,
                                                 &formatOption, &chainOption, &monthOption, &strikesOption,
                                                 &expiredOption})
            if (parser.isSet(*option))
                return fail(QStringLiteral("chart takes --file, --smile, --row, --out, --size and --date"));
        TChartOptions chart;
        chart.FileName = fileName;
        chart.Smile = parser.isSet(smileOption);
        bool ok = false;
        chart.Row = parser.value(rowOption).toInt(&ok);
        if (commands.size() != 1 || !ok || chart.Row < 1 || parser.value(outOption).isEmpty())
            return fail(QStringLiteral("chart takes --row N (1 or more) and --out FILE.png"));
        chart.Out = parser.value(outOption);
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("^(\\d{2,4})x(\\d{2,4})$")).match(parser.value(sizeOption));
        if (!size.hasMatch())
            return fail(QStringLiteral("--size expects WIDTHxHEIGHT in pixels (e.g. 800x500), not %1")
                            .arg(parser.value(sizeOption)));
        chart.Size = QSize(size.captured(1).toInt(), size.captured(2).toInt());
        chart.ValuationDate = parser.isSet(dateOption) ? QDate::fromString(parser.value(dateOption), Qt::ISODate)
                                                       : QDate::currentDate().addDays(1);
        if (!chart.ValuationDate.isValid())
            return fail(QStringLiteral("--date expects YYYY-MM-DD, not %1").arg(parser.value(dateOption)));
        return RunChartCommand(chart, stderr);
    }
    if (chartOptions)
        return fail(QStringLiteral("--row, --out, --size and --smile belong to chart"));
    const bool listOptions = parser.isSet(chainOption) || parser.isSet(monthOption) ||
                             parser.isSet(strikesOption) || parser.isSet(expiredOption);
    if (command == u"add" || command == u"remove") {
        for (const QCommandLineOption *gridOnly : {&calcOption, &valuationOption, &dateOption,
                                                    &refreshOption, &formatOption})
            if (parser.isSet(*gridOnly))
                return fail(QStringLiteral("--%1 belongs to grid").arg(gridOnly->names().constFirst()));
    }
    if (command == u"volatility") {
        for (const QCommandLineOption *option : {&fileOption, &calcOption, &valuationOption, &dateOption,
                                                 &refreshOption, &formatOption, &chainOption, &monthOption,
                                                 &strikesOption, &expiredOption})
            if (parser.isSet(*option))
                return fail(QStringLiteral("volatility takes only --quote-server"));
        if (commands.size() < 2)
            return fail(QStringLiteral("volatility takes the codes of stocks or funds"));
        return RunVolatilityCommand(commands.mid(1), quoteServer, stdout, stderr);
    }
    if (command == u"remove") {
        if (commands.size() != 1 || !parser.isSet(expiredOption) || parser.isSet(chainOption) ||
            parser.isSet(monthOption) || parser.isSet(strikesOption) || parser.isSet(quoteServerOption))
            return fail(QStringLiteral("remove takes --expired [--file PATH]"));
        return RunRemoveExpiredCommand(fileName, QDate::currentDate(), stdout, stderr);
    }
    if (command == u"add") {
        TAddOptions add;
        add.FileName = fileName;
        add.QuoteServer = quoteServer.isEmpty() ? QuoteServerSetting() : quoteServer;
        add.Codes = commands.mid(1);
        if (parser.isSet(expiredOption))
            return fail(QStringLiteral("--expired belongs to remove"));
        if (parser.isSet(chainOption)) {
            add.ChainFund = parser.value(chainOption).trimmed();
            add.ChainMonth = parser.value(monthOption).trimmed();
            if (!add.Codes.isEmpty())
                return fail(QStringLiteral("add takes codes or --chain, not both"));
            if (!QRegularExpression(QStringLiteral("^\\d{6}$")).match(add.ChainFund).hasMatch() ||
                !QRegularExpression(QStringLiteral("^\\d{2}(0[1-9]|1[0-2])$")).match(add.ChainMonth).hasMatch())
                return fail(QStringLiteral("--chain takes a 6-digit fund code and --month YYMM (e.g. --chain 510050 --month 2612)"));
            if (parser.isSet(strikesOption)) {
                bool ok = false;
                const int strikes = parser.value(strikesOption).toInt(&ok);
                if (!ok || strikes < 1)
                    return fail(QStringLiteral("--strikes takes a number of strikes above 0"));
                add.Strikes = strikes;
            }
        } else {
            if (parser.isSet(monthOption) || parser.isSet(strikesOption))
                return fail(QStringLiteral("--month and --strikes belong to --chain"));
            if (add.Codes.isEmpty())
                return fail(QStringLiteral("add takes the 8-digit codes of ETF options or the 5-digit codes of Hong Kong "
                                           "warrants, or --chain FUND --month YYMM"));
            for (const QString &code : add.Codes)
                if (!KindLookedUpByCode(code.trimmed()))
                    return fail(QStringLiteral("not the 8-digit code of an ETF option nor the 5-digit code of a Hong Kong "
                                               "warrant: %1")
                                    .arg(code));
        }
        try {
            return RunAddCommand(add, stdout, stderr);
        } catch (const std::exception &error) {
            return fail(QString::fromUtf8(error.what()));
        }
    }
    if (commands != QStringList{QStringLiteral("grid")}) {
        std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: expected the command \"grid\", \"add\", \"remove\", \"volatility\" or \"chart\"; see --help\n")),
                   stderr);
        return 1;
    }
    if (listOptions)
        return fail(QStringLiteral("--chain, --month, --strikes and --expired belong to add and remove"));
    if (parser.isSet(quoteServerOption) && !parser.isSet(refreshOption)) {
        std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: --quote-server needs --refresh\n")), stderr);
        return 1;
    }
    const QString valuation = parser.value(valuationOption);
    if (parser.isSet(valuationOption) && valuation != u"black-scholes" && valuation != u"none") {
        std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: --valuation takes black-scholes or none\n")),
                   stderr);
        return 1;
    }
    const bool valued = valuation == u"black-scholes";
    if (valued && !parser.isSet(calcOption)) {
        std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: --valuation needs --calc\n")), stderr);
        return 1;
    }
    if (parser.isSet(dateOption) && !valued) {
        std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: --date needs --valuation black-scholes\n")),
                   stderr);
        return 1;
    }
    const QDate valuationDate = parser.isSet(dateOption)
                                    ? QDate::fromString(parser.value(dateOption), Qt::ISODate)
                                    : QDate::currentDate().addDays(1);
    if (!valuationDate.isValid()) {
        std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: --date expects YYYY-MM-DD, not %1\n")
                                      .arg(parser.value(dateOption))),
                   stderr);
        return 1;
    }
    const QString format = parser.value(formatOption);
    if (format != QStringLiteral("tsv") && format != QStringLiteral("csv")) {
        std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: --format must be tsv or csv, not \"%1\"\n")
                                      .arg(format)),
                   stderr);
        return 1;
    }
    TGridOptions options;
    options.FileName = fileName;
    options.Refresh = parser.isSet(refreshOption);
    options.QuoteServer = quoteServer;
    options.Calculate = parser.isSet(calcOption);
    if (valued)
        options.ValuationDate = valuationDate;
    options.Format = format == QStringLiteral("csv") ? TGridFormat::Csv : TGridFormat::Tsv;
    // The command reports the errors it expects itself; anything else (out of memory) ends the
    // tool with its message instead of an abort.
    try {
        return RunGridCommand(options, stdout, stderr);
    } catch (const std::exception &error) {
        std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: %1\n").arg(QString::fromUtf8(error.what()))),
                   stderr);
        return 1;
    }
}
