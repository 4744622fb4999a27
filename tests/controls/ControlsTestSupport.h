// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/uNumberEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

// The test program's application object. Like Velmora's own, it catches in notify() whatever
// an event handler throws; here it only records the message, so that each test can check that
// no exception left the control's handlers.
class NotifyGuardApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &error) {
            m_escaped.append(QString::fromUtf8(error.what()));
        } catch (...) {
            m_escaped.append(QStringLiteral("unknown exception"));
        }
        return false;
    }

    // Messages of the exceptions that reached notify() since the last call.
    QStringList TakeEscaped() { return std::exchange(m_escaped, {}); }

private:
    QStringList m_escaped;
};

inline NotifyGuardApplication *GuardApp() {
    return static_cast<NotifyGuardApplication *>(QCoreApplication::instance());
}

// Deletes the widgets whose deletion was deferred (a closed pad deletes itself that way).
inline void FlushDeferredDeletes() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Presses one key per character: '\b' Backspace, '\x7f' Delete, '\r' Enter, '\x1b' Escape,
// '\t' Tab, anything else the key of that character with that text.
template <typename Target>
void TypeKeys(Target *target, const QString &keys) {
    for (QChar key : keys) {
        switch (key.unicode()) {
        case '\b': QTest::keyClick(target, Qt::Key_Backspace); break;
        case 0x7f: QTest::keyClick(target, Qt::Key_Delete); break;
        case '\r': QTest::keyClick(target, Qt::Key_Return); break;
        case 0x1b: QTest::keyClick(target, Qt::Key_Escape); break;
        case '\t': QTest::keyClick(target, Qt::Key_Tab); break;
        default: QTest::keyClick(target, key.toLatin1()); break;
        }
    }
}

// A shown, active window holding one numeric field at (10, 10), 121 x 25 pixels, and a plain
// line edit below it to take the focus away. After each test it checks that no exception left
// an event handler.
class FieldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<QWidget>();
        host->setObjectName(QStringLiteral("host"));
        host->setGeometry(100, 100, 300, 200);
        field = new TNumberEdit(host.get());
        field->setObjectName(QStringLiteral("neTest"));
        field->setGeometry(10, 10, 121, 25);
        other = new QLineEdit(host.get());
        other->setObjectName(QStringLiteral("edtOther"));
        other->setGeometry(10, 60, 121, 25);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        field->setFocus();
    }

    void TearDown() override {
        host.reset();
        FlushDeferredDeletes();
        EXPECT_EQ(GuardApp()->TakeEscaped(), QStringList()) << "an exception left an event handler";
    }

    QWindow *HostWindow() const { return host->windowHandle(); }

    // The field's text with the caret at `caret` (-1: at the end) or, with selectionLength > 0,
    // with that many characters selected from `caret`.
    void Prepare(const QString &text, int caret = -1, int selectionLength = 0) {
        field->setText(text);
        field->setFocus();
        if (selectionLength > 0)
            field->setSelection(caret, selectionLength);
        else
            field->setCursorPosition(caret < 0 ? int(text.size()) : caret);
    }

    std::unique_ptr<QWidget> host;
    TNumberEdit *field = nullptr;
    QLineEdit *other = nullptr;
};

// googletest prints QStrings readably.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &texts, std::ostream *os) {
    *os << '[' << texts.join(QStringLiteral(" | ")).toStdString() << ']';
}
