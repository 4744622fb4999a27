#include "VelmoraApplication.h"

#include "uNumberEdit.h"
#include "uXMLControl.h"

#include <QMessageBox>

namespace {

const QString AppTitle = QStringLiteral("Velmora");

void ShowErrorBox(const QString &message) {
    QMessageBox::critical(QApplication::activeWindow(), AppTitle, message);
}

} // namespace

TVelmoraApplication::TVelmoraApplication(int &argc, char **argv) : QApplication(argc, argv) {
    setApplicationDisplayName(AppTitle);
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
