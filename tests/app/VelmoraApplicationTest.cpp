// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VelmoraApplication.h"

#include "common/ConvertError.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// An object whose event handler fails, as a slot with a bad value would.
class ThrowingObject final : public QObject {
public:
    int handled = 0;

protected:
    bool event(QEvent *event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        throw EConvertError(QStringLiteral("'abc' is not a valid floating point value"));
    }
};

// Records the title and text of each message box and closes it.
class BoxRecorder final : public QObject {
public:
    BoxRecorder() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                    boxes.append({box->windowTitle(), box->text()});
                    box->close();
                }
        });
        m_timer.start();
    }

    QList<std::pair<QString, QString>> boxes;

private:
    QTimer m_timer;
};

} // namespace

TEST(VelmoraApplicationTest, exceptionReachingTheEventLoopIsShownAndTheApplicationGoesOn) {
    BoxRecorder recorder;
    ThrowingObject target;

    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&target);

    EXPECT_EQ(target.handled, 2) << "the second event is still delivered";
    ASSERT_EQ(recorder.boxes.size(), 2);
    EXPECT_EQ(recorder.boxes[0].first, "Velmora");
    EXPECT_EQ(recorder.boxes[0].second, "'abc' is not a valid floating point value");
}

TEST(VelmoraApplicationTest, setsNoDisplayNameThatQtWouldAppendToWindowTitles) {
    // Without one, the display name is the application name, and Qt appends nothing to a
    // title such as the editing dialog's "修改权证信息".
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(QCoreApplication::applicationName(), "app_tests") << "the executable's name";
}
