// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <initializer_list>

// velmora-cli's command line: every sub-command's options in one parser, so that --help lists
// them all. Each sub-command's reader (GridArguments.h, AddArguments.h, …) takes from it what
// belongs to that command and names what does not.
class TCommandLine {
public:
    TCommandLine();

    QCommandLineParser Parser;
    const QCommandLineOption FileOption;
    const QCommandLineOption CalcOption;
    const QCommandLineOption RefreshOption;
    const QCommandLineOption QuoteServerOption;
    const QCommandLineOption ValuationOption;
    const QCommandLineOption DateOption;
    const QCommandLineOption FormatOption;
    const QCommandLineOption ChainOption;
    const QCommandLineOption MonthOption;
    const QCommandLineOption MonthsOption;
    const QCommandLineOption StrikesOption;
    const QCommandLineOption ExpiredOption;
    const QCommandLineOption RowOption;
    const QCommandLineOption OutOption;
    const QCommandLineOption SizeOption;
    const QCommandLineOption SmileOption;
    const QCommandLineOption QuantityOption;
    const QCommandLineOption CostOption;
    const QCommandLineOption VolatilityOption;
    const QCommandLineOption PnlOption;
    const QCommandLineOption UnderlyingOption;

    // The sub-command, the first positional argument.
    QString Command() const;
    // The positional arguments after the sub-command.
    QStringList Operands() const;
    // --file, else the window's list file in the data folder.
    QString FileName() const;
    // --quote-server, trimmed; empty when not given.
    QString QuoteServer() const;
    bool IsSet(const QCommandLineOption &option) const { return Parser.isSet(option); }
    QString Value(const QCommandLineOption &option) const { return Parser.value(option); }
    bool AnySet(std::initializer_list<const QCommandLineOption *> options) const;
};

// The message of a bad --quote-server, which every command refuses first; empty when it is good
// or not given.
QString QuoteServerError(const TCommandLine &line);
// The message when an option of chart is given to another command; empty when none is.
QString ChartOptionsError(const TCommandLine &line);
// The message when an option of add alone (--quantity, --cost, --volatility) is given; main
// refuses it for every other command. Empty when none is.
QString AddOptionsError(const TCommandLine &line);
// The message when an option of grid is given to add or remove; empty when none is.
QString GridOptionsError(const TCommandLine &line);
// The message for a command line that names no command velmora-cli knows.
QString UnknownCommandError();
