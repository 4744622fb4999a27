// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric field without its pad: the key filter, reading and writing numbers, read-only
// fields, the clipboard, focus entry and the layout beside the drop-down button.

#include "ControlsTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace {

// Where the caret is drawn. The line edit scrolls its text into view when it paints.
QRect CaretRect(QLineEdit *edit) {
    edit->grab();
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

// ---- Typing -------------------------------------------------------------------------------

struct TypingCase {
    const char *name;
    QString start;
    int caret;            // -1: at the end
    int selectionLength;  // characters selected from the caret
    QString keys;         // see TypeKeys
    QString expected;
    int expectedCaret;    // -1: not checked
};

void PrintTo(const TypingCase &row, std::ostream *os) { *os << row.name; }

class TypingTest : public FieldFixture, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, shouldKeepTheTextANumberAsKeysArrive) {
    const TypingCase &row = GetParam();
    // GIVEN the field with its text and caret
    Prepare(row.start, row.caret, row.selectionLength);
    // WHEN the keys are typed
    TypeKeys(field, row.keys);
    // THEN the field shows the expected text
    EXPECT_EQ(field->text(), row.expected);
    if (row.expectedCaret >= 0) {
        EXPECT_EQ(field->cursorPosition(), row.expectedCaret);
    }
}

INSTANTIATE_TEST_SUITE_P(
    KeyFilter, TypingTest,
    ::testing::Values(
        TypingCase{"DigitReplacesZero", "0", -1, 0, "5", "5", 1},
        TypingCase{"DigitReplacesZeroWithCaretBeforeIt", "0", 0, 0, "5", "5", 1},
        TypingCase{"SeparatorThenDigitAfterZero", "0", -1, 0, ".5", "0.5", 3},
        TypingCase{"SecondSeparatorIgnored", "0.5", -1, 0, ".", "0.5", -1},
        TypingCase{"SeparatorIgnoredWhereverTheCaretIs", "1.5", 0, 0, ".", "1.5", -1},
        TypingCase{"SeparatorIgnoredOverSelectedSeparator", "1.5", 1, 1, ".", "1.5", -1},
        TypingCase{"MinusIgnored", "12", -1, 0, "-", "12", -1},
        TypingCase{"PlusIgnored", "12", -1, 0, "+", "12", -1},
        TypingCase{"LetterIgnored", "12", -1, 0, "a", "12", -1},
        TypingCase{"ExponentLetterIgnored", "12", -1, 0, "e", "12", -1},
        TypingCase{"EnterIgnored", "12", -1, 0, "\r", "12", -1},
        TypingCase{"SpaceIgnored", "12", -1, 0, " ", "12", -1},
        TypingCase{"ThousandsSeparatorIgnored", "12", -1, 0, ",", "12", -1},
        TypingCase{"ZeroIntoZeroKeepsZero", "0", -1, 0, "0", "0", 1},
        TypingCase{"LeadingZeroAllowedBeforeOtherDigits", "5", 0, 0, "0", "05", 1},
        TypingCase{"DigitAppended", "12", -1, 0, "3", "123", 3},
        TypingCase{"DigitInsertedAtCaret", "12", 1, 0, "3", "132", 2},
        TypingCase{"DigitReplacesSelection", "123", 0, 3, "4", "4", 1},
        TypingCase{"ClearGivesZero", "123", -1, 0, "C", "0", -1},
        TypingCase{"LowerCaseClearGivesZero", "123", -1, 0, "c", "0", -1},
        TypingCase{"ClearThenDigitReplaces", "123", -1, 0, "C7", "7", 1},
        TypingCase{"ClearKeepsNewEntryAcrossSeparator", "123", -1, 0, "C.5", "5", 1},
        TypingCase{"BackspaceOnOneCharacterGivesZero", "7", -1, 0, "\b", "0", 1},
        TypingCase{"BackspaceOnLongerText", "12", -1, 0, "\b", "1", 1},
        TypingCase{"BackspaceOverSelectionMayEmpty", "12", 0, 2, "\b", "", -1},
        TypingCase{"DeleteThatEmptiesGivesZero", "7", 0, 0, "\x7f", "0", -1},
        TypingCase{"DeleteOverSelectionThatEmptiesGivesZero", "123", 0, 3, "\x7f", "0", -1},
        TypingCase{"DeleteLeavingText", "12", 0, 0, "\x7f", "2", 0},
        TypingCase{"MixedKeysBuildANumber", "0", -1, 0, "1a2-.,3.4", "12.34", -1}),
    [](const ::testing::TestParamInfo<TypingCase> &info) { return info.param.name; });

// The line edit's chords that delete more than one character follow the Delete rule: a field
// they empty shows "0". Which chords the line edit knows depends on the platform's key scheme
// (Ctrl+K and Ctrl+U on X11, not on the headless platform).
struct ChordCase {
    const char *name;
    QString start;
    int caret;
    Qt::Key key;                    // with Ctrl
    QKeySequence::StandardKey does; // what the line edit does on it
    QString expected;
};

void PrintTo(const ChordCase &row, std::ostream *os) { *os << row.name; }

class DeletingChordTest : public FieldFixture, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(DeletingChordTest, shouldNeverLeaveTheFieldEmpty) {
    const ChordCase &row = GetParam();
    if (!QKeySequence::keyBindings(row.does).contains(QKeySequence(Qt::CTRL | row.key)))
        GTEST_SKIP() << "this platform's key scheme gives the line edit no such chord";
    Prepare(row.start, row.caret, 0);
    QTest::keyClick(field, row.key, Qt::ControlModifier);
    EXPECT_EQ(field->text(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    KeyFilter, DeletingChordTest,
    ::testing::Values(
        ChordCase{"CtrlBackspaceOverTheWholeText", "123", -1, Qt::Key_Backspace,
                  QKeySequence::DeleteStartOfWord, "0"},
        ChordCase{"CtrlBackspaceLeavingText", "123", 1, Qt::Key_Backspace, QKeySequence::DeleteStartOfWord,
                  "23"},
        ChordCase{"CtrlKFromTheStart", "123", 0, Qt::Key_K, QKeySequence::DeleteEndOfLine, "0"},
        ChordCase{"CtrlKLeavingText", "123", 1, Qt::Key_K, QKeySequence::DeleteEndOfLine, "1"},
        ChordCase{"CtrlUOverTheWholeText", "123", 1, Qt::Key_U, QKeySequence::DeleteCompleteLine, "0"}),
    [](const ::testing::TestParamInfo<ChordCase> &info) { return info.param.name; });

TEST_F(FieldFixture, newFieldShowsZeroAndReadsZero) {
    auto *fresh = new TNumberEdit(host.get());
    EXPECT_EQ(fresh->text(), "0");
    EXPECT_EQ(fresh->GetValue(), 0.0);
}

TEST_F(FieldFixture, inputMethodTextGoesThroughTheFilter) {
    Prepare("0");
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("1a2.5.-"));
    QCoreApplication::sendEvent(field, &commit);
    EXPECT_EQ(field->text(), "12.5");
}

// ---- Reading and writing numbers ----------------------------------------------------------

struct GetValueCase {
    const char *name;
    QString text;
    double value;
    QString textAfter;
};

void PrintTo(const GetValueCase &row, std::ostream *os) { *os << row.name; }

class GetValueTest : public FieldFixture, public ::testing::WithParamInterface<GetValueCase> {};

TEST_P(GetValueTest, shouldReadTheTextOrZero) {
    const GetValueCase &row = GetParam();
    field->setText(row.text);
    EXPECT_EQ(field->GetValue(), row.value);
    EXPECT_EQ(field->text(), row.textAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GetValueTest,
    ::testing::Values(GetValueCase{"EmptyBecomesZero", "", 0.0, "0"},
                      GetValueCase{"LettersReadAsZero", "abc", 0.0, "abc"},
                      GetValueCase{"ThousandsSeparatorReadsAsZero", "1,5", 0.0, "1,5"},
                      GetValueCase{"LoneMinusReadsAsZero", "-", 0.0, "-"},
                      GetValueCase{"BeyondDoubleRangeReadsAsZero", "1e5000", 0.0, "1e5000"},
                      GetValueCase{"BlanksAroundAreAllowed", " 2.5 ", 2.5, " 2.5 "},
                      GetValueCase{"ExponentIsRead", "1e3", 1000.0, "1e3"},
                      GetValueCase{"LoneSeparatorReadsAsZero", ".", 0.0, "."},
                      GetValueCase{"NegativeIsRead", "-2.5", -2.5, "-2.5"},
                      GetValueCase{"LeadingZeroIsRead", "05", 5.0, "05"}),
    [](const ::testing::TestParamInfo<GetValueCase> &info) { return info.param.name; });

TEST_F(FieldFixture, getValueFillsInZeroAfterBackspaceEmptiedTheField) {
    Prepare("12", 0, 2);
    TypeKeys(field, "\b");
    ASSERT_EQ(field->text(), "");
    EXPECT_EQ(field->GetValue(), 0.0);
    EXPECT_EQ(field->text(), "0");
}

struct SetValueCase {
    const char *name;
    double value;
    QString text;
};

void PrintTo(const SetValueCase &row, std::ostream *os) { *os << row.name; }

class SetValueTest : public FieldFixture, public ::testing::WithParamInterface<SetValueCase> {};

TEST_P(SetValueTest, shouldShowTheGeneralNumberFormat) {
    const SetValueCase &row = GetParam();
    field->SetValue(row.value);
    EXPECT_EQ(field->text(), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SetValueTest,
    ::testing::Values(
        SetValueCase{"SumOfTenthsShowsPointThree", 0.1 + 0.2, "0.3"},
        SetValueCase{"TenMillionthsGoScientific", 0.00001, "1E-5"},
        SetValueCase{"TenThousandthsStayFixed", 0.0001, "0.0001"},
        SetValueCase{"TenToTheFifteenthGoesScientific", 1e15, "1E15"},
        SetValueCase{"TenToTheFourteenthStaysFixed", 1e14, "100000000000000"},
        SetValueCase{"Half", 0.5, "0.5"},
        SetValueCase{"Negative", -2.5, "-2.5"},
        SetValueCase{"Zero", 0.0, "0"},
        SetValueCase{"PositiveInfinity", std::numeric_limits<double>::infinity(), "INF"},
        SetValueCase{"NegativeInfinity", -std::numeric_limits<double>::infinity(), "-INF"},
        SetValueCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), "NAN"}),
    [](const ::testing::TestParamInfo<SetValueCase> &info) { return info.param.name; });

TEST_F(FieldFixture, everyChangeOfTheTextIsSignalled) {
    QSignalSpy changes(field, &QLineEdit::textChanged);
    Prepare("0");
    changes.clear();
    TypeKeys(field, "12C");
    field->SetValue(4);
    EXPECT_EQ(changes.count(), 4);
}

// ---- Read-only fields ---------------------------------------------------------------------

struct ReadOnlyCase {
    const char *name;
    QString start;
    int caret;
    QString keys;
};

void PrintTo(const ReadOnlyCase &row, std::ostream *os) { *os << row.name; }

class ReadOnlyTest : public FieldFixture, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyTest, shouldChangeUnderNoKey) {
    const ReadOnlyCase &row = GetParam();
    QGuiApplication::clipboard()->setText(QStringLiteral("999"));
    for (const bool throughEditorEnabled : {true, false}) {
        SCOPED_TRACE(throughEditorEnabled ? "EditorEnabled false" : "ReadOnly true");
        field->SetEditorEnabled(true);
        Prepare(row.start, row.caret);
        if (throughEditorEnabled)
            field->SetEditorEnabled(false);
        else
            field->setReadOnly(true);
        TypeKeys(field, row.keys);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_F4);
        EXPECT_EQ(field->text(), row.start);
        EXPECT_EQ(field->Calculator(), nullptr);
        field->setReadOnly(false);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReadOnlyTest,
    ::testing::Values(ReadOnlyCase{"DigitIntoZero", "0", -1, "5"},
                      ReadOnlyCase{"DigitAppended", "12", -1, "3"},
                      ReadOnlyCase{"Separator", "12", -1, "."},
                      ReadOnlyCase{"Clear", "12", -1, "C"},
                      ReadOnlyCase{"ClearThenDigit", "12", -1, "c7"},
                      ReadOnlyCase{"BackspaceOnOneCharacter", "7", -1, "\b"},
                      ReadOnlyCase{"BackspaceOnLongerText", "12", -1, "\b"},
                      ReadOnlyCase{"DeleteOnOneCharacter", "7", 0, "\x7f"},
                      ReadOnlyCase{"DeleteOnLongerText", "12", 0, "\x7f"}),
    [](const ::testing::TestParamInfo<ReadOnlyCase> &info) { return info.param.name; });

TEST_F(FieldFixture, editorEnabledSetsReadOnlyButNotTheOtherWayRound) {
    field->SetEditorEnabled(false);
    EXPECT_TRUE(field->isReadOnly());
    field->setReadOnly(false);
    EXPECT_FALSE(field->EditorEnabled());
    field->SetEditorEnabled(true);
    EXPECT_FALSE(field->isReadOnly());
}

// ---- Clipboard ----------------------------------------------------------------------------

TEST_F(FieldFixture, pastedTextIsNotFiltered) {
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    Prepare("12", 0, 2);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(field->GetValue(), 0.0);
}

TEST_F(FieldFixture, withEditorDisabledPasteAndCutDoNothingWhileTypingStillWorks) {
    // GIVEN a field whose editor was disabled and then made writable again
    field->SetEditorEnabled(false);
    field->setReadOnly(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("999"));
    Prepare("12", 0, 2);
    // WHEN pasting, cutting and typing
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "999");
    Prepare("12");
    TypeKeys(field, "3");
    // THEN only the typing changed the text
    EXPECT_EQ(field->text(), "123");
}

TEST_F(FieldFixture, withEditorDisabledTheContextMenuOffersNoPasteOrCut) {
    QGuiApplication::clipboard()->setText(QStringLiteral("999"));
    for (const bool editorEnabled : {true, false}) {
        SCOPED_TRACE(editorEnabled ? "editor enabled" : "editor disabled");
        field->SetEditorEnabled(editorEnabled);
        field->setReadOnly(false);
        Prepare("12", 0, 2);
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                                  field->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(field, &request);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        int checked = 0;
        for (QAction *action : menu->actions()) {
            const QString caption = action->text().section(u'\t', 0, 0);
            if (caption == QLineEdit::tr("&Paste") || caption == QLineEdit::tr("Cu&t")) {
                EXPECT_EQ(action->isEnabled(), editorEnabled) << caption.toStdString();
                ++checked;
            }
        }
        EXPECT_EQ(checked, 2);
        menu->close();
        FlushDeferredDeletes();
    }
}

TEST_F(FieldFixture, withEditorDisabledTheMiddleButtonPastesNothing) {
    if (!QGuiApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "this platform has no selection clipboard for the middle button";
    QGuiApplication::clipboard()->setText(QStringLiteral("999"), QClipboard::Selection);
    field->SetEditorEnabled(false);
    field->setReadOnly(false);
    Prepare("12");
    QTest::mouseClick(field, Qt::MiddleButton);
    EXPECT_EQ(field->text(), "12");
}

// ---- Focus entry --------------------------------------------------------------------------

TEST_F(FieldFixture, focusByTabSelectsTheWholeText) {
    field->setText("12.5");
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), "12.5");
}

TEST_F(FieldFixture, focusByMouseClickSelectsNothing) {
    field->setText("12.5");
    other->setFocus();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, 12));
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), "");
}

TEST_F(FieldFixture, focusWithoutAutoSelectSelectsNothing) {
    field->SetAutoSelect(false);
    field->setText("12.5");
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), "");
}

// ---- Layout -------------------------------------------------------------------------------

TEST_F(FieldFixture, textIsRightAlignedAndEndsBeforeTheButton) {
    TDropCalculatorButton *button = field->findChild<TDropCalculatorButton *>("Button");
    ASSERT_EQ(button, field->Button());
    EXPECT_TRUE(field->alignment() & Qt::AlignRight);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->width(), 15);
    // The button sits inside the field's frame at its right edge.
    EXPECT_LE(button->geometry().right(), field->width() - 1);
    EXPECT_GE(button->geometry().right(), field->width() - 4);
    field->setText("12345.678");
    field->setCursorPosition(9);
    EXPECT_LE(CaretRect(field).right(), button->geometry().left());
}

TEST_F(FieldFixture, hiddenButtonLeavesItsRoomToTheText) {
    field->setText("12345.678");
    field->setCursorPosition(9);
    const int besideButton = CaretRect(field).center().x();
    // As the hosts do when their window is created.
    field->Button()->setFixedWidth(0);
    field->Button()->hide();
    EXPECT_GE(CaretRect(field).center().x(), besideButton + 15);
}

TEST_F(FieldFixture, heightNeverDropsBelowTheFontsLineHeight) {
    field->resize(121, 3);
    EXPECT_GE(field->height(), QFontMetrics(field->font()).height());
    QFont large = field->font();
    large.setPixelSize(40);
    field->setFont(large);
    field->resize(121, 3);
    EXPECT_GE(field->height(), 40);
}

TEST_F(FieldFixture, versionIsOneOneZeroZero) {
    EXPECT_EQ(field->Version(), "1.1.0.0");
    EXPECT_EQ(field->GetVersionNumber(), 0x01010000u);
}

} // namespace
