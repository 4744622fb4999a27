#include "GridCommand.h"
#include "uXMLControl.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Velmora without a window: prints the warrant grid as tab-separated UTF-8 lines."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("grid: load the warrant list and print the grid."));
    const QCommandLineOption fileOption(
        QStringLiteral("file"),
        QStringLiteral("The list file (default: %1).").arg(QStringLiteral("$XDG_DATA_HOME/velmora/QZ_Info.XML")),
        QStringLiteral("PATH"));
    const QCommandLineOption calcOption(
        QStringLiteral("calc"), QStringLiteral("Run the calculation pass before printing."));
    parser.addOption(fileOption);
    parser.addOption(calcOption);
    parser.process(app);

    const QStringList commands = parser.positionalArguments();
    if (commands != QStringList{QStringLiteral("grid")}) {
        std::fputs(qUtf8Printable(QStringLiteral("velmora-cli: expected the command \"grid\"; see --help\n")),
                   stderr);
        return 1;
    }
    TGridOptions options;
    options.FileName = parser.isSet(fileOption) ? parser.value(fileOption) : DefaultListFilePath();
    options.Calculate = parser.isSet(calcOption);
    return RunGridCommand(options, stdout, stderr);
}
