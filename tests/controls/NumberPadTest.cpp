// SPDX-License-Identifier: GPL-3.0-or-later
// The pop-up number pad: its keys and size, where it opens, what its keys and the keyboard do
// to the field's text, and how it closes.

#include "ControlsTestSupport.h"

#include <QPushButton> // ModalAnswerer.h uses it without including it
#include "ModalAnswerer.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>

#include <optional>
#include <vector>

namespace {

// The field of FieldFixture with its pad. Message boxes are answered and recorded; a test that
// expects one says so in expectedMessages.
class PadFixture : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        answerer = std::make_unique<ModalAnswerer>();
    }

    void TearDown() override {
        EXPECT_EQ(answerer->texts(), expectedMessages);
        answerer.reset();
        TNumberEdit::SetErrorReporter({});
        FieldFixture::TearDown();
    }

    // Opens the pad with F4 in the field.
    TTabForm *OpenPad() {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F4);
        TTabForm *pad = field->Calculator();
        if (pad) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(pad));
        }
        return pad;
    }

    static QToolButton *Key(TTabForm *pad, int tag) {
        return pad->findChild<QToolButton *>(QStringLiteral("padKey%1").arg(tag));
    }

    // Clicks a key of the open pad with the mouse.
    void ClickKey(int tag) {
        TTabForm *pad = field->Calculator();
        ASSERT_NE(pad, nullptr);
        QToolButton *key = Key(pad, tag);
        ASSERT_NE(key, nullptr) << "no key " << tag;
        QTest::mouseClick(pad->windowHandle(), Qt::LeftButton, {}, key->geometry().center());
    }

    // Types on the keyboard while the pad is open: the keys go to the field's window, and Qt
    // hands them to the open pad.
    void TypeOnPad(const QString &keys) { TypeKeys(HostWindow(), keys); }

    bool WaitUntilPadClosed() {
        return QTest::qWaitFor([this] { return field->Calculator() == nullptr; });
    }

    QPoint ButtonCentreInHost() const {
        return field->Button()->mapTo(host.get(), field->Button()->rect().center());
    }

    std::unique_ptr<ModalAnswerer> answerer;
    QStringList expectedMessages;
};

// ---- Keys and size ------------------------------------------------------------------------

struct KeyPlace {
    int tag;
    QString caption;
    QPoint topLeft;
};

struct GeometryCase {
    const char *name;
    TExtraButtons extras;
    int buttonWidth;
    int buttonHeight;
    QSize padSize;
    std::vector<KeyPlace> keys;
    std::vector<int> absentTags;
};

void PrintTo(const GeometryCase &row, std::ostream *os) { *os << row.name; }

const std::vector<KeyPlace> DefaultKeys = {
    {7, "7 ", {2, 2}},   {8, "8 ", {28, 2}},  {9, "9 ", {54, 2}},  {4, "4 ", {2, 28}},
    {5, "5 ", {28, 28}}, {6, "6 ", {54, 28}}, {1, "1 ", {2, 54}},  {2, "2 ", {28, 54}},
    {3, "3 ", {54, 54}}, {0, "0 ", {2, 80}},  {10, "C ", {28, 80}}, {11, "M ", {54, 80}},
};

class PadGeometryTest : public PadFixture, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(PadGeometryTest, shouldLayTheKeysOutInAGrid) {
    const GeometryCase &row = GetParam();
    field->SetExtraButtons(row.extras);
    TCalculatorLook look;
    look.ButtonWidth = row.buttonWidth;
    look.ButtonHeight = row.buttonHeight;
    field->SetCalculatorLook(look);

    TTabForm *pad = OpenPad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->size(), row.padSize);
    for (const KeyPlace &place : row.keys) {
        SCOPED_TRACE(place.tag);
        QToolButton *key = Key(pad, place.tag);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->text(), place.caption);
        EXPECT_EQ(key->geometry(), QRect(place.topLeft, QSize(row.buttonWidth, row.buttonHeight)));
        EXPECT_EQ(key->focusPolicy(), Qt::NoFocus);
    }
    for (int tag : row.absentTags)
        EXPECT_EQ(Key(pad, tag), nullptr) << tag;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PadGeometryTest,
    ::testing::Values(
        GeometryCase{"DefaultsGive82By108", {}, 24, 24, {82, 108}, DefaultKeys, {12, 13, 14}},
        GeometryCase{"SecondExtraKeyAloneAddsAColumn",
                     {"", "x2", ""}, 24, 24, {108, 108},
                     {{13, "x2 ", {80, 28}}, {9, "9 ", {54, 2}}, {11, "M ", {54, 80}}},
                     {12, 14}},
        GeometryCase{"ThreeExtraKeysFillTheFourthColumn",
                     {"%", "x2", "/2"}, 24, 24, {108, 108},
                     {{12, "% ", {80, 2}}, {13, "x2 ", {80, 28}}, {14, "/2 ", {80, 54}}},
                     {}},
        GeometryCase{"KeySizeFollowsTheLook", {}, 30, 20, {100, 92},
                     {{7, "7 ", {2, 2}}, {9, "9 ", {66, 2}}, {0, "0 ", {2, 68}},
                      {11, "M ", {66, 68}}},
                     {12}}),
    [](const ::testing::TestParamInfo<GeometryCase> &info) { return info.param.name; });

TEST_F(PadFixture, keysTakeTheLooksFontFlatnessAndColour) {
    TCalculatorLook look;
    look.Flat = true;
    look.Font.setPixelSize(15);
    look.ButtonColor = Qt::red;
    field->SetCalculatorLook(look);
    TTabForm *pad = OpenPad();
    ASSERT_NE(pad, nullptr);
    QToolButton *key = Key(pad, 5);
    EXPECT_TRUE(key->autoRaise());
    EXPECT_EQ(key->font().pixelSize(), 15);
    EXPECT_EQ(key->palette().color(QPalette::Button), QColor(Qt::red));
}

TEST_F(PadFixture, backgroundPictureIsDrawnUnderEachCaption) {
    TCalculatorLook look;
    QPixmap picture(10, 10);
    picture.fill(Qt::red);
    look.ButtonBkg = picture;
    field->SetCalculatorLook(look);
    TTabForm *pad = OpenPad();
    ASSERT_NE(pad, nullptr);
    // With a picture, the keys' face takes the pad's colour instead of the key colour.
    EXPECT_EQ(pad->ButtonColor(), look.Color);
    const QImage key = Key(pad, 8)->grab().toImage();
    EXPECT_EQ(QColor(key.pixel(2, 12)), QColor(Qt::red));
    EXPECT_NE(QColor(key.pixel(20, 3)), QColor(Qt::red));
}

// ---- Placement ----------------------------------------------------------------------------

struct PlacementCase {
    const char *name;
    // The field's top edge on the screen: from the top, or (when negative) that many pixels
    // above the screen's bottom edge.
    int fieldTop;
    int buttonHeight;  // 0: the default
    bool above;
};

void PrintTo(const PlacementCase &row, std::ostream *os) { *os << row.name; }

class PadPlacementTest : public PadFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PadPlacementTest, shouldOpenBelowTheFieldOrAboveItNearTheBottom) {
    const PlacementCase &row = GetParam();
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    TCalculatorLook look;
    if (row.buttonHeight > 0)
        look.ButtonHeight = row.buttonHeight;
    field->SetCalculatorLook(look);
    const int fieldTop = row.fieldTop >= 0 ? row.fieldTop : screenHeight + row.fieldTop;
    // The window's frame lies around the field's window: move the window by what is left.
    host->move(100, host->y() + fieldTop - field->mapToGlobal(QPoint(0, 0)).y());
    QCoreApplication::processEvents();
    const QPoint origin = field->mapToGlobal(QPoint(0, 0));
    ASSERT_EQ(origin.y(), fieldTop);

    TTabForm *pad = OpenPad();
    ASSERT_NE(pad, nullptr);
    const int expectedTop = row.above ? fieldTop - pad->height() : fieldTop + field->height();
    EXPECT_EQ(pad->geometry().topLeft(), QPoint(origin.x(), expectedTop));
}

INSTANTIATE_TEST_SUITE_P(
    Screen, PadPlacementTest,
    ::testing::Values(PlacementCase{"MiddleOfTheScreenOpensBelow", 110, 0, false},
                      PlacementCase{"NearTheBottomOpensAbove", -50, 0, true},
                      PlacementCase{"ReachingTheBottomEdgeExactlyOpensAbove", -108, 0, true},
                      PlacementCase{"OnePixelShortOfTheBottomEdgeOpensBelow", -109, 0, false},
                      // 4 x (150 + 2) + 4 = 612 pixels: more than fits above or below.
                      PlacementCase{"TooNearTheTopForAboveOpensBelowOffScreen", 30, 150, false}),
    [](const ::testing::TestParamInfo<PlacementCase> &info) { return info.param.name; });

// ---- Entering numbers ---------------------------------------------------------------------

struct EntryCase {
    const char *name;
    int maxValue;
    QString start;
    // Digits, "C" and "M" are clicked on the pad's keys unless `typed`; anything else is typed
    // (see TypeKeys).
    QString input;
    bool typed;
    QString expected;
};

void PrintTo(const EntryCase &row, std::ostream *os) { *os << row.name; }

class PadEntryTest : public PadFixture, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(PadEntryTest, shouldBuildTheNumberInTheField) {
    const EntryCase &row = GetParam();
    field->SetMaxValue(row.maxValue);
    field->setText(row.start);
    ASSERT_NE(OpenPad(), nullptr);
    for (QChar c : row.input) {
        const bool clickable = c.isDigit() || c == u'C' || c == u'M';
        if (row.typed || !clickable)
            TypeOnPad(QString(c));
        else
            ClickKey(c == u'C' ? 10 : c == u'M' ? 11 : c.digitValue());
    }
    EXPECT_EQ(field->text(), row.expected);
    EXPECT_NE(field->Calculator(), nullptr) << "the pad stays open while numbers are entered";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PadEntryTest,
    ::testing::Values(
        EntryCase{"ClickedDigitsBuildTwelvePointFive", 0, "0", "12.5", false, "12.5"},
        EntryCase{"ClickedDigitsBuildASmallFraction", 0, "0", "0.018", false, "0.018"},
        EntryCase{"ClickedDigitsBuildAThousand", 0, "0", "1000", false, "1000"},
        EntryCase{"TypedDigitsBuildTwelvePointFive", 0, "0", "12.5", true, "12.5"},
        EntryCase{"DigitReplacesZero", 0, "0", "7", false, "7"},
        EntryCase{"DigitExtendsTheText", 0, "12", "3", false, "123"},
        EntryCase{"BoundCapsTheWholeNumber", 100, "0", "123", false, "100"},
        EntryCase{"BoundLeavesTheFractionAlone", 100, "0", "99.99", false, "99.99"},
        EntryCase{"BoundCapsOnlyTheWholeNumberPart", 50, "0", "60.5", false, "50.5"},
        EntryCase{"MaximumKeyWritesTheBound", 100, "12", "M", false, "100"},
        EntryCase{"MaximumKeyWithoutBoundWritesZero", 0, "12", "M", false, "0"},
        EntryCase{"ClearKeyGivesZero", 0, "12", "C", false, "0"},
        EntryCase{"SeparatorOnlyOnce", 0, "1.5", ".", true, "1.5"},
        EntryCase{"BackspaceOnOneDigitGivesZero", 0, "5", "\b", true, "0"},
        EntryCase{"BackspaceRemovesTheLastCharacter", 0, "12.5", "\b", true, "12."},
        EntryCase{"LettersAndSignsChangeNothing", 0, "12", "a-+ ", true, "12"},
        // The typed "C" starts a new number: the next digit replaces "0.".
        EntryCase{"TypedClearThenSeparatorThenDigit", 0, "12", "C.5", true, "5"},
        // The "C " key leaves the text's new-number state alone: the digit is appended.
        EntryCase{"ClearKeyThenSeparatorThenDigit", 0, "12", "C.5", false, "0.5"}),
    [](const ::testing::TestParamInfo<EntryCase> &info) { return info.param.name; });

TEST_F(PadFixture, arrowKeysDoNothing) {
    field->setText("12");
    ASSERT_NE(OpenPad(), nullptr);
    for (Qt::Key arrow : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        QTest::keyClick(HostWindow(), arrow);
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text(), "12");
    EXPECT_NE(field->Calculator(), nullptr);
}

TEST_F(PadFixture, everyKeyOnThePadRunsBeforePadInputAndChangesTheFieldAtOnce) {
    field->setText("0");
    QSignalSpy before(field, &TNumberEdit::BeforePadInput);
    QSignalSpy changes(field, &QLineEdit::textChanged);
    ASSERT_NE(OpenPad(), nullptr);
    ClickKey(4);
    ClickKey(2);
    TypeOnPad(".5");
    EXPECT_EQ(before.count(), 4);
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(field->text(), "42.5");
}

TEST_F(PadFixture, extraKeyHandsTheValueToItsHandler) {
    field->SetExtraButtons({"%", "", ""});
    int clickedIdx = 0;
    field->SetOnExtraButtonClick([&](TNumberEdit *sender, int idx, double &value) {
        EXPECT_EQ(sender, field);
        clickedIdx = idx;
        value /= 100;
    });
    field->setText("50");
    ASSERT_NE(OpenPad(), nullptr);
    ClickKey(12);
    EXPECT_EQ(clickedIdx, 1);
    EXPECT_EQ(field->text(), "0.5");
    // Like Enter, the key's result is replaced by the next digit.
    ClickKey(7);
    EXPECT_EQ(field->text(), "7");
}

TEST_F(PadFixture, extraKeyWithoutHandlerChangesNothing) {
    field->SetExtraButtons({"%", "", ""});
    field->setText("50");
    ASSERT_NE(OpenPad(), nullptr);
    ClickKey(12);
    EXPECT_EQ(field->text(), "50");
}

// ---- Enter --------------------------------------------------------------------------------

struct EnterCase {
    const char *name;
    QString start;
    QString expected;
};

void PrintTo(const EnterCase &row, std::ostream *os) { *os << row.name; }

class PadEnterTest : public PadFixture, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(PadEnterTest, shouldTidyTheNumberUpAndClose) {
    const EnterCase &row = GetParam();
    field->setText(row.start);
    ASSERT_NE(OpenPad(), nullptr);
    TypeOnPad("\r");
    EXPECT_EQ(field->text(), row.expected);
    EXPECT_TRUE(WaitUntilPadClosed());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PadEnterTest,
    ::testing::Values(EnterCase{"WholeNumberStays", "12", "12"},
                      EnterCase{"TrailingZeroDropped", "0.50", "0.5"},
                      EnterCase{"LeadingZerosDropped", "007", "7"},
                      EnterCase{"EmptyBecomesZero", "", "0"},
                      EnterCase{"LoneSeparatorBecomesZero", ".", "0"},
                      EnterCase{"TrailingSeparatorDropped", "12.", "12"},
                      EnterCase{"ExponentWrittenOut", "1e3", "1000"},
                      EnterCase{"BlanksDropped", " 2.5 ", "2.5"}),
    [](const ::testing::TestParamInfo<EnterCase> &info) { return info.param.name; });

TEST_F(PadFixture, nextDigitAfterEnterReplacesTheText) {
    field->setText("12");
    ASSERT_NE(OpenPad(), nullptr);
    TypeOnPad("\r");
    ASSERT_TRUE(WaitUntilPadClosed());
    ASSERT_TRUE(field->hasFocus());
    TypeKeys(field, "3");
    EXPECT_EQ(field->text(), "3");
}

TEST_F(PadFixture, enterOnTextThatIsNoNumberShowsTheErrorAndKeepsTheText) {
    // GIVEN pasted text that is not a number
    field->setText("abc");
    ASSERT_NE(OpenPad(), nullptr);
    // WHEN Enter is pressed on the pad
    TypeOnPad("\r");
    // THEN the error is shown in a message box, the pad is closed and the text stays as it was
    expectedMessages = {"'abc' is not a valid floating point value"};
    EXPECT_TRUE(WaitUntilPadClosed());
    EXPECT_EQ(field->text(), "abc");
    // ... and the next digit extends it: Enter did not start a new number.
    TypeKeys(field, "5");
    EXPECT_EQ(field->text(), "abc5");
}

TEST_F(PadFixture, enterErrorGoesToTheInstalledReporter) {
    QStringList reported;
    TNumberEdit::SetErrorReporter(
        [&](const std::exception &error) { reported.append(QString::fromUtf8(error.what())); });
    field->setText("1,5");
    ASSERT_NE(OpenPad(), nullptr);
    TypeOnPad("\r");
    EXPECT_EQ(reported, QStringList{"'1,5' is not a valid floating point value"});
    EXPECT_EQ(field->text(), "1,5");
}

// ---- Closing ------------------------------------------------------------------------------

class PadClosingKeyTest : public PadFixture, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(PadClosingKeyTest, shouldCloseAndKeepWhatWasTyped) {
    field->setText("0");
    ASSERT_NE(OpenPad(), nullptr);
    TypeOnPad("12.50");
    QTest::keyClick(HostWindow(), GetParam());
    EXPECT_TRUE(WaitUntilPadClosed());
    EXPECT_EQ(field->text(), "12.50");
    EXPECT_TRUE(field->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Keys, PadClosingKeyTest,
                         ::testing::Values(Qt::Key_Escape, Qt::Key_Tab, Qt::Key_F4),
                         [](const ::testing::TestParamInfo<Qt::Key> &info) {
                             return QKeySequence(info.param).toString().toStdString();
                         });

TEST_F(PadFixture, clickElsewhereClosesThePad) {
    field->setText("12");
    ASSERT_NE(OpenPad(), nullptr);
    QTest::mouseClick(HostWindow(), Qt::LeftButton, {}, QPoint(250, 150));
    EXPECT_TRUE(WaitUntilPadClosed());
    EXPECT_EQ(field->text(), "12");
}

TEST_F(PadFixture, dropDownButtonOpensThePadAndFocusesTheField) {
    QSignalSpy clicks(field, &TNumberEdit::ClickBtn);
    other->setFocus();
    QTest::mouseClick(HostWindow(), Qt::LeftButton, {}, ButtonCentreInHost());
    EXPECT_NE(field->Calculator(), nullptr);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(PadFixture, dropDownButtonClosesAnOpenPadForGood) {
    // GIVEN a pad opened by the drop-down button
    QTest::mouseClick(HostWindow(), Qt::LeftButton, {}, ButtonCentreInHost());
    ASSERT_NE(field->Calculator(), nullptr);
    // WHEN the button is clicked again while the pad is open
    QTest::mousePress(HostWindow(), Qt::LeftButton, {}, ButtonCentreInHost());
    QCoreApplication::processEvents();
    QTest::mouseRelease(HostWindow(), Qt::LeftButton, {}, ButtonCentreInHost());
    QCoreApplication::processEvents();
    // THEN the pad is closed and stays closed
    EXPECT_TRUE(WaitUntilPadClosed());
    QTest::qWait(50);
    EXPECT_EQ(field->Calculator(), nullptr);
    // ... and the next click opens it again.
    QTest::mouseClick(HostWindow(), Qt::LeftButton, {}, ButtonCentreInHost());
    EXPECT_NE(field->Calculator(), nullptr);
}

// Where the platform grabs the mouse for pop-ups (X11), Qt passes the press that closed the
// pad on to the button, keeping its timestamp; the button then sees a whole click. Played here
// as Qt plays it, since the headless platform passes nothing on.
TEST_F(PadFixture, dropDownClickPassedOnAfterClosingThePadDoesNotReopenIt) {
    QSignalSpy clicks(field, &TNumberEdit::ClickBtn);
    ASSERT_NE(OpenPad(), nullptr);
    const QPoint local = ButtonCentreInHost();
    const QPoint global = host->mapToGlobal(local);
    const auto mouse = [&](QEvent::Type type, Qt::MouseButtons buttons, quint64 timestamp) {
        auto *event = new QMouseEvent(type, local, local, global, Qt::LeftButton, buttons,
                                      Qt::NoModifier);
        event->setTimestamp(timestamp);
        return event;
    };
    const quint64 pressTime = 1'000'000'000;
    std::unique_ptr<QMouseEvent> press(mouse(QEvent::MouseButtonPress, Qt::LeftButton, pressTime));
    QCoreApplication::sendEvent(HostWindow(), press.get());
    ASSERT_TRUE(WaitUntilPadClosed());
    QCoreApplication::postEvent(HostWindow(), mouse(QEvent::MouseButtonPress, Qt::LeftButton, pressTime));
    QCoreApplication::postEvent(HostWindow(), mouse(QEvent::MouseButtonRelease, Qt::NoButton, pressTime + 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(field->Calculator(), nullptr);
}

TEST_F(PadFixture, hiddenButtonStillLeavesF4) {
    field->Button()->setFixedWidth(0);
    field->Button()->hide();
    EXPECT_NE(OpenPad(), nullptr);
}

TEST_F(PadFixture, padGoesWithItsField) {
    ASSERT_NE(OpenPad(), nullptr);
    QPointer<TTabForm> pad = field->Calculator();
    delete field;
    field = nullptr;
    EXPECT_TRUE(pad.isNull());
}

} // namespace
