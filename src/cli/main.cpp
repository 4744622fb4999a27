#include "GridCommand.h"
#include "QuoteSettings.h"
#include "VolatilityCommand.h"
#include "uXMLControl.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Velmora without a window: prints the warrant grid as tab-separated UTF-8 lines or as CSV, "
                       "or the historical volatility of stocks and funds.\n\n"
                       "velmora-cli volatility [--quote-server URL] CODE...: for each code as stored in the list "
                       "(its exchange chosen as for the quote refresh) a line of "
                       "the code, the 20-, 60- and 250-day historical volatility (\"0.00%\", or \"数据不足\" when "
                       "the history is too short) and the date of the last close, tab-separated under the header "
                       "\"代码 20日 60日 250日 截至\"; the closes are the quote server's backward-adjusted daily "
                       "history, the figure the sample deviation of daily log returns times the square root of "
                       "243. A code whose history cannot be fetched gets empty fields and its reason on standard "
                       "error.\n\n"
                       "Exit status: 0 on success; 3 when --refresh could not fetch some or all prices (they keep "
                       "their old values, the summary on standard error says why) or volatility could not fetch "
                       "some history; 1 for an error that stops the command (a list file that cannot be read or "
                       "written, bad options)."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("grid: load the warrant list and print the grid; volatility CODE...: "
                                                "print the codes' historical volatility."));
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
        QStringLiteral("The quote server for --refresh and volatility, scheme, host and optional port (default: the "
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
        QStringLiteral("The option model's valuation date, YYYY-MM-DD (default: tomorrow)."),
        QStringLiteral("DATE"));
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        QStringLiteral("tsv (the default): tab-separated lines, PriceValid last; csv: the CSV file "
                       "the window exports (UTF-8 with a byte-order mark, RFC 4180 quoting)."),
        QStringLiteral("tsv|csv"), QStringLiteral("tsv"));
    parser.addOption(fileOption);
    parser.addOption(calcOption);
    parser.addOption(valuationOption);
    parser.addOption(dateOption);
    parser.addOption(refreshOption);
    parser.addOption(quoteServerOption);
    parser.addOption(formatOption);
    parser.process(app);

    const QStringList commands = parser.positionalArguments();
    const bool volatility = !commands.isEmpty() && commands.first() == u"volatility";
    if (commands != QStringList{QStringLiteral("grid")} && !(volatility && commands.size() > 1)) {
        std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: expected the command \"grid\" or \"volatility "
                                                 "CODE...\"; see --help\n")),
                   stderr);
        return 1;
    }
    if (volatility) {
        for (const QCommandLineOption *option : {&fileOption, &calcOption, &valuationOption, &dateOption,
                                                 &refreshOption, &formatOption})
            if (parser.isSet(*option)) {
                std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: volatility takes only --quote-server\n")),
                           stderr);
                return 1;
            }
    }
    if (parser.isSet(quoteServerOption) && !parser.isSet(refreshOption) && !volatility) {
        std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: --quote-server needs --refresh\n")), stderr);
        return 1;
    }
    const QString quoteServer = parser.value(quoteServerOption).trimmed();
    if (!quoteServer.isEmpty() && !IsQuoteServerAddress(quoteServer)) {
        std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: 行情服务器地址无效：%1 (expected http:// or "
                                                 "https:// with a host and an optional port)\n")
                                      .arg(quoteServer)),
                   stderr);
        return 1;
    }
    if (volatility)
        return RunVolatilityCommand(commands.mid(1), quoteServer, stdout, stderr);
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
    options.FileName = parser.isSet(fileOption) ? parser.value(fileOption) : DefaultListFilePath();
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
