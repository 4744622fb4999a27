// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/AddArguments.h"
#include "cli/ChainArguments.h"
#include "cli/ChartArguments.h"
#include "cli/CommandLine.h"
#include "cli/GridArguments.h"
#include "cli/PositionsArguments.h"
#include "cli/RemoveArguments.h"
#include "cli/VolatilityArguments.h"
#include "cli/VolatilityCommand.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

int Fail(const QString &message) {
    std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: %1\n").arg(message)), stderr);
    return 1;
}

// The commands report the errors they expect themselves; anything else (out of memory) ends the
// tool with its message instead of an abort.
template <typename Command> int RunReportingExceptions(Command command) {
    try {
        return command();
    } catch (const std::exception &error) {
        return Fail(QString::fromUtf8(error.what()));
    }
}

// Hands the command line to the reader of its sub-command and runs the sub-command.
int RunCommand(const TCommandLine &line) {
    if (const QString error = QuoteServerError(line); !error.isEmpty())
        return Fail(error);
    const QString command = line.Command();
    if (const QString error = AddOptionsError(line); command != u"add" && !error.isEmpty())
        return Fail(error);
    if (command == u"chart") {
        TChartOptions chart;
        if (const QString error = ReadChartArguments(line, chart); !error.isEmpty())
            return Fail(error);
        return RunChartCommand(chart, stderr);
    }
    if (const QString error = ChartOptionsError(line); !error.isEmpty())
        return Fail(error);
    if (command == u"positions") {
        TPositionsOptions positions;
        if (const QString error = ReadPositionsArguments(line, positions); !error.isEmpty())
            return Fail(error);
        return RunReportingExceptions(
            [&] { return RunPositionsCommand(positions, QDate::currentDate(), stdout, stderr); });
    }
    if (command == u"chain") {
        TChainOptions chain;
        if (const QString error = ReadChainArguments(line, chain); !error.isEmpty())
            return Fail(error);
        return RunReportingExceptions([&] { return RunChainCommand(chain, stdout, stderr); });
    }
    if (const QString error = MonthsOptionError(line); !error.isEmpty())
        return Fail(error);
    if (command == u"volatility") {
        QStringList codes;
        if (const QString error = ReadVolatilityArguments(line, codes); !error.isEmpty())
            return Fail(error);
        return RunVolatilityCommand(codes, line.QuoteServer(), stdout, stderr);
    }
    if (command == u"remove") {
        if (const QString error = RemoveArgumentsError(line); !error.isEmpty())
            return Fail(error);
        return RunRemoveExpiredCommand(line.FileName(), QDate::currentDate(), stdout, stderr);
    }
    if (command == u"add") {
        TAddOptions add;
        if (const QString error = ReadAddArguments(line, add); !error.isEmpty())
            return Fail(error);
        return RunReportingExceptions([&] { return RunAddCommand(add, stdout, stderr); });
    }
    if (command != u"grid" || !line.Operands().isEmpty())
        return Fail(UnknownCommandError());
    TGridOptions grid;
    if (const QString error = ReadGridArguments(line, grid); !error.isEmpty())
        return Fail(error);
    return RunReportingExceptions([&] { return RunGridCommand(grid, stdout, stderr); });
}

} // namespace

int main(int argc, char *argv[]) {
    TCommandLine line;
    // Only chart draws, and Qt Charts needs a QApplication: chart makes one on the offscreen
    // platform, the other commands stay without a display. A first parse finds the command;
    // process() reports what is wrong once the application exists.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    line.Parser.parse(arguments);
    const bool drawing = line.Command() == u"chart";
    if (drawing && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app(drawing ? new QApplication(argc, argv)
                                                        : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("velmora-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    line.Parser.process(*app);
    return RunCommand(line);
}
