// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VelmoraApplication.h"

#include "controls/uNumberEdit.h"
#include "store/uXMLControl.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

namespace {

const QString AppTitle = QStringLiteral("Velmora");

void ShowErrorBox(const QString &message) {
    QMessageBox::critical(QApplication::activeWindow(), AppTitle, message);
}

// Qt's own texts (standard buttons, file dialogs) in Chinese, from Debian's
// qt6-translations-l10n; English where the package is missing.
void LoadQtTranslations(QCoreApplication &app) {
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// A message box about to show without a title of its own gets the application's. Qt's own
// default for a window without one is the bare application name ("velmora").
void GiveTitle(QObject *receiver, const QEvent *event) {
    if (event->type() != QEvent::Show)
        return;
    auto *box = qobject_cast<QMessageBox *>(receiver);
    if (box && (box->windowTitle().isEmpty() || box->windowTitle() == QCoreApplication::applicationName()))
        box->setWindowTitle(AppTitle);
}

} // namespace

// The application's title "Velmora" is the main window's title, and every message box is given
// it explicitly. No display name is set: Qt appends one to every window title on X11 and Wayland
// ("修改权证信息 — Velmora"). The application name stays the executable's ("velmora"): the
// desktop matches it against the window class and the .desktop file.
// The program's locale is the Chinese one whatever the machine's (month and weekday names in the
// date picker, Qt's translations); numbers and dates are written in FormatSettings' forms.
TVelmoraApplication::TVelmoraApplication(int &argc, char **argv) : QApplication(argc, argv) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    LoadQtTranslations(*this);
    // Wayland compositors find the icon and the menu entry through the desktop file's name.
    setDesktopFileName(QStringLiteral("velmora"));
    TNumberEdit::SetErrorReporter(&TVelmoraApplication::ShowException);
    SetStoreMessageHandler([](const QString &message) {
        QMessageBox::warning(QApplication::activeWindow(), AppTitle, message);
    });
}

TVelmoraApplication::~TVelmoraApplication() {
    SetStoreMessageHandler({});
    TNumberEdit::SetErrorReporter({});
}

bool TVelmoraApplication::notify(QObject *receiver, QEvent *event) {
    GiveTitle(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(error);
    } catch (...) {
        ShowUnknownException();
    }
    return false;
}

void TVelmoraApplication::ShowException(const std::exception &error) {
    ShowErrorBox(QString::fromUtf8(error.what()));
}

void TVelmoraApplication::ShowUnknownException() {
    ShowErrorBox(QStringLiteral("发生了未知错误。"));
}
