// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/TCalculatorLook.h"
#include "controls/TDropCalculatorButton.h"
#include "controls/TExtraButtons.h"
#include "controls/TTabForm.h"

#include "common/ConvertError.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPointer>

#include <cstdint>
#include <exception>
#include <functional>

// The single-line field in which every number is shown and typed. Typing keeps the text a
// number as far as keys go: only digits, one decimal separator and backspace get in, "C" clears
// to "0", a digit typed into "0" replaces it, and backspace on the last character, or Delete or
// a deleting chord (Ctrl+Backspace, Ctrl+K, Ctrl+U) that empties the field, leaves "0". Pasted
// text is not filtered. The text is right-aligned beside a
// small drop-down button which, like F4, opens the pop-up number pad (TTabForm) under the field;
// the pad edits this text directly. Hosts read and write the number only through GetValue and
// SetValue and see every change of the text, the pad's included, through textChanged().
//
// A read-only field (ReadOnly, or EditorEnabled false) changes under no key and opens no pad.
class TNumberEdit final : public QLineEdit {
    Q_OBJECT

public:
    // Receives an error raised by the pad's work: the EConvertError of Enter on a text that is
    // not a number, or whatever an OnExtraButtonClick handler throws.
    using TErrorReporter = std::function<void(const std::exception &error)>;

    explicit TNumberEdit(QWidget *parent = nullptr);

    // The number behind the text. An empty text first becomes "0", visibly; a text that is not
    // a number reads as 0. Never throws.
    double GetValue();
    // Shows value in the general number format ("0.3", "1E-5", "1E15", "INF", "NAN").
    void SetValue(double value);

    // The drop-down button. A host that wants none hides it (and may give it width 0); the text
    // then uses the room, and F4 still opens the pad.
    TDropCalculatorButton *Button() const;

    // False makes the field read-only and paste and cut do nothing; true makes it editable.
    // Setting ReadOnly (QLineEdit::setReadOnly) afterwards does not change EditorEnabled.
    bool EditorEnabled() const;
    void SetEditorEnabled(bool enabled);

    // Whether focus arriving other than by a mouse press on the field (Tab, a click of the
    // drop-down button, setFocus) selects the whole text. On by default.
    bool AutoSelect() const;
    void SetAutoSelect(bool autoSelect);

    // The look of the pad's keys; a pad opened later uses the new one.
    const TCalculatorLook &CalculatorLook() const;
    void SetCalculatorLook(const TCalculatorLook &look);

    // The captions of the pad's extra keys; none by default.
    const TExtraButtons &ExtraButtons() const;
    void SetExtraButtons(const TExtraButtons &buttons);
    // What an extra key does; without a handler, an extra key changes nothing. A handler that
    // changes value has the field show the new value, and the next digit starts a new number.
    void SetOnExtraButtonClick(TExtraButtonClickEvent handler);

    // The drop-down button's glyph; null (the default) shows a down arrow.
    QPixmap ButtonGlyph() const;
    void SetButtonGlyph(const QPixmap &glyph);

    // The bound of the whole-number part of what the pad enters, and what its "M " key writes.
    // 0 (the default) means no bound: pad digits are appended as typed; a negative value is
    // taken as 0. With a bound,
    // a pad digit that makes the whole-number part greater than it replaces that part by it;
    // digits after the decimal separator are never refused.
    int MaxValue() const;
    void SetMaxValue(int maxValue);

    // "1.1.0.0": the bytes of GetVersionNumber, most significant first.
    QString Version() const;
    std::uint32_t GetVersionNumber() const;

    // Opens a new pad for this field: directly below it, or above it when the pad would reach
    // the primary screen's bottom edge and fits above. Does nothing on a read-only field.
    void ShowCalculator();
    // The pad opened last, while it is open; nullptr otherwise.
    TTabForm *Calculator() const;

    // The pad's Enter: an empty text becomes "0", then the text is rewritten in the general
    // number format ("0.50" gives "0.5", "007" gives "7") and the next digit starts a new number.
    // Throws EConvertError "'<text>' is not a valid floating point value", leaving text and
    // state unchanged, when the text is not a number. Does nothing on a read-only field.
    void Evaluate();

    // Where the pad reports its errors (see TErrorReporter); the pad is closed by then. The
    // application installs its default error handler here; until then, or after an empty
    // function is installed, the message is shown in a message box titled with the
    // application's display name. Exceptions never leave the field's event handlers: Qt's
    // widget layer is built without exception support and cannot unwind them safely.
    static void SetErrorReporter(TErrorReporter reporter);

signals:
    // After every click of the drop-down button, whether or not it opened the pad.
    void ClickBtn();
    // At the start of every pad key click and every key typed while the pad is open.
    void BeforePadInput();

private:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // Field layout.
    int GetMinHeight() const;
    void PlaceButton();
    void SetEditRect();

    // Typing into the field. Returns true when the character was handled or dropped, false when
    // the line edit should insert it.
    bool FilterCharacter(QChar character);
    // Replaces the text on the user's behalf; does nothing on a read-only field.
    void EditText(const QString &text);

    // The pad (its operations live in NumberEditPad.cpp).
    void DropButtonClick();
    void BuildButtons(TTabForm *pad);
    void PadButtonClick(int tag);
    void DigitEntry(int digit);
    QString CapWholePart(const QString &text) const;
    void ExtraButtonClick(int idx);
    void CalculatorKeyPress(TTabForm *pad, QChar key);
    void CalculatorKeyDown(TTabForm *pad, int key);
    void CalculatorDeactivate(QPoint globalPos, quint64 timestamp);
    static void RequestClose(TTabForm *pad);
    static void ReportError(const std::exception &error);

    TDropCalculatorButton *m_button;
    bool m_editorEnabled = true;
    bool m_autoSelect = true;
    // Set by a mouse press on the drop-down button that closed the pad, so that the click it
    // becomes (where Qt passes the press on) does not open the pad again. Any later press on
    // the button clears it; Qt passes the press on with its own timestamp, m_closingPressTime.
    bool m_skipShow = false;
    quint64 m_closingPressTime = 0;
    // The next digit replaces the whole text instead of extending it.
    bool m_newEntry = false;
    TCalculatorLook m_calculatorLook;
    TExtraButtons m_extraButtons;
    TExtraButtonClickEvent m_onExtraButtonClick;
    int m_maxValue = 0;
    QPointer<TTabForm> m_pad;
};
