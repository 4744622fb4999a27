// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

#include <exception>

// Velmora's application object. It shows the store's messages in message boxes titled
// "Velmora", and is the default error handler: an exception that reaches the event loop is shown
// in a message box titled "Velmora", and the application goes on. It sets no display name, which
// Qt would append to every window's title; the main window carries the title "Velmora", and so
// does every message box shown without a title of its own.
// Its locale is Chinese (China) on every machine, and Qt's own texts are loaded in Chinese:
// message boxes say "是" / "否" / "确定", the date picker names months and weekdays in Chinese.
class TVelmoraApplication final : public QApplication {
    Q_OBJECT

public:
    TVelmoraApplication(int &argc, char **argv);
    ~TVelmoraApplication() override;

    // Delivers the event; an exception thrown while it is handled ends up in ShowException.
    bool notify(QObject *receiver, QEvent *event) override;

    // The default error handler: a modal message box titled "Velmora" with the error's message.
    // Usable with any QApplication, also before the main window is shown.
    static void ShowException(const std::exception &error);
    // For an exception that carries no message.
    static void ShowUnknownException();
};

// Runs `handler` and hands any exception it throws to the default error handler, so that no
// exception unwinds through Qt's own code.
template <typename Handler>
void RunGuarded(Handler &&handler) {
    try {
        handler();
    } catch (const std::exception &error) {
        TVelmoraApplication::ShowException(error);
    } catch (...) {
        TVelmoraApplication::ShowUnknownException();
    }
}
