// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "quotes/QuoteSettings.h"
#include "store/uXMLControl.h"

TCommandLine::TCommandLine()
    : FileOption(QStringLiteral("file"),
                 QStringLiteral("The list file (default: %1).").arg(QStringLiteral("$XDG_DATA_HOME/velmora/QZ_Info.XML")),
                 QStringLiteral("PATH")),
      CalcOption(QStringLiteral("calc"), QStringLiteral("Run the calculation pass before printing.")),
      RefreshOption(QStringLiteral("refresh"),
                    QStringLiteral("Fetch every warrant's and stock's last price from the quote server and save "
                                   "them before printing (and before --calc). A price that cannot be fetched keeps its old "
                                   "value. The summary goes to standard error, the progress too when it is a terminal.")),
      QuoteServerOption(QStringLiteral("quote-server"),
                        QStringLiteral("The quote server for --refresh, add and volatility, scheme, host and optional port (default: the "
                                       "QuoteServer setting of %1, else %2).")
                            .arg(QuoteSettingsFilePath(), QString::fromLatin1(DefaultQuoteServer)),
                        QStringLiteral("URL")),
      ValuationOption(QStringLiteral("valuation"),
                      QStringLiteral("With --calc: black-scholes fills the time value and the implied volatility "
                                     "(columns 9 and 13) from the option model; none (the default) shows ***."),
                      QStringLiteral("MODEL")),
      DateOption(QStringLiteral("date"),
                 QStringLiteral("The option model's valuation date for grid and chart, YYYY-MM-DD (default: tomorrow)."),
                 QStringLiteral("DATE")),
      FormatOption(QStringLiteral("format"),
                   QStringLiteral("tsv (the default): tab-separated lines, PriceValid last; csv: the CSV file "
                                  "the window exports (UTF-8 with a byte-order mark, RFC 4180 quoting)."),
                   QStringLiteral("tsv|csv"), QStringLiteral("tsv")),
      ChainOption(QStringLiteral("chain"),
                  QStringLiteral("With add: every contract of this fund (6 digits) and --month, calls then puts by rising strike."),
                  QStringLiteral("FUND")),
      MonthOption(QStringLiteral("month"), QStringLiteral("With --chain and with chain: the expiry month, YYMM."),
                  QStringLiteral("YYMM")),
      MonthsOption(QStringLiteral("months"), QStringLiteral("With chain: list the fund's months and their expiry dates.")),
      StrikesOption(QStringLiteral("strikes"),
                    QStringLiteral("With --chain: only the N strikes nearest the fund's price on each side."),
                    QStringLiteral("N")),
      ExpiredOption(QStringLiteral("expired"),
                    QStringLiteral("With remove: the rows whose exercise date is before today.")),
      RowOption(QStringLiteral("row"), QStringLiteral("With chart: the grid row (1 is the first warrant)."),
                QStringLiteral("N")),
      OutOption(QStringLiteral("out"), QStringLiteral("With chart: the PNG file to write."), QStringLiteral("FILE")),
      SizeOption(QStringLiteral("size"), QStringLiteral("With chart: the picture's size in pixels (default 800x500)."),
                 QStringLiteral("WxH"), QStringLiteral("800x500")),
      SmileOption(QStringLiteral("smile"),
                  QStringLiteral("With chart: the volatility smile instead of the value chart.")),
      QuantityOption(QStringLiteral("quantity"),
                     QStringLiteral("With add: the quantity held of every row added, in contracts or warrants, "
                                    "negative for a short position (default 0: watched)."),
                     QStringLiteral("N")),
      CostOption(QStringLiteral("cost"),
                 QStringLiteral("With add: the average holding cost per share (per warrant) of every row added."),
                 QStringLiteral("X")),
      VolatilityOption(QStringLiteral("volatility"),
                       QStringLiteral("With add: hv60 fills every added row's volatility with its underlying's "
                                      "60-day historical volatility, each underlying's history fetched once."),
                       QStringLiteral("hv60")),
      PnlOption(QStringLiteral("pnl"),
                QStringLiteral("With chart: the P&L chart of every position on --underlying (or on row N's underlying).")),
      UnderlyingOption(QStringLiteral("underlying"), QStringLiteral("With chart --pnl: the underlying's code."),
                       QStringLiteral("CODE")) {
    Parser.setApplicationDescription(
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
                       "cannot value writes no file and says why. velmora-cli chart --pnl --underlying CODE --out "
                       "FILE.png [--date YYYY-MM-DD]: the P&L of every position on that underlying against its "
                       "price, at the valuation date and at the first expiry among them, with the break-evens.\n\n"
                       "velmora-cli chain FUND --month YYMM [--format tsv|csv] [--date YYYY-MM-DD] [--file PATH]: "
                       "the option board of the fund's month, a line per strike with the calls' columns, the strike "
                       "and the puts' columns (买价, 卖价, 最新价, 涨跌幅, 成交量, 持仓量, 隐含波动率, Delta, Gamma, Vega, "
                       "Theta, 涨跌停核对), the adjusted contracts after the standard ones, valued with the list "
                       "file's rate now (or at 09:30 of --date); velmora-cli chain FUND --months lists the months "
                       "listed and their expiry dates.\n\n"
                       "velmora-cli positions [--file PATH] [--valuation black-scholes [--date YYYY-MM-DD]] "
                       "[--format tsv|csv]: prints the rows held (a quantity CCSL other than 0) as the window's page "
                       "\"持仓盈亏\" shows them, with the prices the list holds: quantity, cost, last price, market "
                       "value, floating and day P&L, with the option model the position's Delta, Gamma, Vega and "
                       "Theta, a short option's opening margin; each underlying's subtotal and the total.\n\n"
                       "Exit status: 0 on success; 3 when --refresh could not fetch some or all prices (they keep "
                       "their old values, the summary on standard error says why), add could not look up some "
                       "code (the others are added), volatility could not fetch some history or chain got no quote for "
                       "some contract; 1 for an error "
                       "that stops the command (a list file that cannot be read or written, bad options, added "
                       "rows that would not fit, a chart that cannot be drawn)."));
    Parser.addHelpOption();
    Parser.addVersionOption();
    Parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("grid: load the warrant list and print the grid. add CODE...: add ETF options by "
                       "their 8-digit codes, Hong Kong warrants by their 5-digit codes (or add --chain FUND "
                       "--month YYMM). remove --expired: remove "
                       "every row whose exercise date is before today. volatility CODE...: print the codes' "
                       "historical volatility. chart: draw a row's value chart or smile as PNG. chain FUND --month YYMM: print "
                       "the fund's option board (chain FUND --months: its months). positions: print the rows held, their "
                       "value, P&L, Greeks and margin."),
        QStringLiteral("grid|add|remove|volatility|chart|chain|positions"));
    Parser.addPositionalArgument(QStringLiteral("codes"),
                                 QStringLiteral("With add: contract codes. With volatility: stock or fund codes."),
                                 QStringLiteral("[CODE...]"));
    // --help lists the options in this order.
    for (const QCommandLineOption *option :
         {&RowOption, &OutOption, &SizeOption, &SmileOption, &PnlOption, &UnderlyingOption, &ChainOption, &MonthOption, &MonthsOption, &StrikesOption,
          &QuantityOption, &CostOption, &VolatilityOption, &ExpiredOption, &FileOption, &CalcOption, &ValuationOption, &DateOption, &RefreshOption,
          &QuoteServerOption, &FormatOption})
        Parser.addOption(*option);
}

QString TCommandLine::Command() const { return Parser.positionalArguments().value(0); }

QStringList TCommandLine::Operands() const { return Parser.positionalArguments().mid(1); }

QString TCommandLine::FileName() const { return IsSet(FileOption) ? Value(FileOption) : DefaultListFilePath(); }

QString TCommandLine::QuoteServer() const { return Value(QuoteServerOption).trimmed(); }

bool TCommandLine::AnySet(std::initializer_list<const QCommandLineOption *> options) const {
    for (const QCommandLineOption *option : options)
        if (IsSet(*option))
            return true;
    return false;
}

QString QuoteServerError(const TCommandLine &line) {
    const QString quoteServer = line.QuoteServer();
    if (quoteServer.isEmpty() || IsQuoteServerAddress(quoteServer))
        return {};
    return QStringLiteral("行情服务器地址无效：%1 (expected http:// or https:// with a host and an optional port)")
        .arg(quoteServer);
}

QString ChartOptionsError(const TCommandLine &line) {
    if (line.AnySet({&line.PnlOption, &line.UnderlyingOption}))
        return QStringLiteral("--pnl and --underlying belong to chart");
    if (!line.AnySet({&line.RowOption, &line.OutOption, &line.SizeOption, &line.SmileOption}))
        return {};
    return QStringLiteral("--row, --out, --size and --smile belong to chart");
}

QString AddOptionsError(const TCommandLine &line) {
    if (!line.AnySet({&line.QuantityOption, &line.CostOption, &line.VolatilityOption}))
        return {};
    return QStringLiteral("--quantity, --cost and --volatility belong to add");
}

QString GridOptionsError(const TCommandLine &line) {
    for (const QCommandLineOption *gridOnly :
         {&line.CalcOption, &line.ValuationOption, &line.DateOption, &line.RefreshOption, &line.FormatOption})
        if (line.IsSet(*gridOnly))
            return QStringLiteral("--%1 belongs to grid").arg(gridOnly->names().constFirst());
    return {};
}

QString UnknownCommandError() {
    return QStringLiteral("expected the command \"grid\", \"add\", \"remove\", \"volatility\", \"chart\", \"chain\" "
                          "or \"positions\"; see --help");
}
