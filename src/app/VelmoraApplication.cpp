// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VelmoraApplication.h"

#include "controls/uNumberEdit.h"
#include "store/uXMLControl.h"

#include <QMessageBox>

namespace {

const QString AppTitle = QStringLiteral("Velmora");

void ShowErrorBox(const QString &message) {
    QMessageBox::critical(QApplication::activeWindow(), AppTitle, message);
}

} // namespace

// The application's title "Velmora" is the main window's title, and every message box is given
// it explicitly. No display name is set: Qt appends one to every window title on X11 and Wayland
// ("修改权证信息 — Velmora"). The application name stays the executable's ("velmora"): the
// desktop matches it against the window class and the .desktop file.
TVelmoraApplication::TVelmoraApplication(int &argc, char **argv) : QApplication(argc, argv) {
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
