// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/uNumberEdit.h"

#include "common/FormatSettings.h"
#include "common/NumberText.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

constexpr Qt::KeyboardModifiers ChordModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool IsF4(const QKeyEvent &event) {
    return event.key() == Qt::Key_F4 && !(event.modifiers() & ChordModifiers);
}

// Delete in every form, and the line edit's chords that delete more than one character
// (Ctrl+Backspace, Ctrl+K, Ctrl+U; the last two by the platform's key scheme or, on Unix, always):
// after any of them an empty field shows "0". Backspace alone goes through the character filter.
bool IsDeletion(const QKeyEvent &event) {
    const bool control = event.modifiers() & Qt::ControlModifier;
    return event.key() == Qt::Key_Delete ||
           (event.key() == Qt::Key_Backspace && (event.modifiers() & ChordModifiers)) ||
           (control && (event.key() == Qt::Key_K || event.key() == Qt::Key_U)) ||
           event.matches(QKeySequence::DeleteStartOfWord) ||
           event.matches(QKeySequence::DeleteEndOfWord) ||
           event.matches(QKeySequence::DeleteEndOfLine) ||
           event.matches(QKeySequence::DeleteCompleteLine);
}

bool IsDigit(QChar character) { return character >= u'0' && character <= u'9'; }

} // namespace

TNumberEdit::TNumberEdit(QWidget *parent)
    : QLineEdit(parent), m_button(new TDropCalculatorButton(this)) {
    m_button->setObjectName(QStringLiteral("Button"));
    m_button->resize(15, 17);
    m_button->SetFocusControl(this);
    m_button->installEventFilter(this);
    connect(m_button, &QAbstractButton::clicked, this, &TNumberEdit::DropButtonClick);

    setText(QStringLiteral("0"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Dropped text would bypass the key filter; input methods go through it (inputMethodEvent).
    setAcceptDrops(false);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    setMinimumHeight(GetMinHeight());
    resize(121, 25);
}

double TNumberEdit::GetValue() {
    if (text().isEmpty())
        setText(QStringLiteral("0"));
    return TryStrToFloat(text()).value_or(0.0);
}

void TNumberEdit::SetValue(double value) { setText(FloatToStr(value)); }

TDropCalculatorButton *TNumberEdit::Button() const { return m_button; }

bool TNumberEdit::EditorEnabled() const { return m_editorEnabled; }

void TNumberEdit::SetEditorEnabled(bool enabled) {
    m_editorEnabled = enabled;
    setReadOnly(!enabled);
}

bool TNumberEdit::AutoSelect() const { return m_autoSelect; }

void TNumberEdit::SetAutoSelect(bool autoSelect) { m_autoSelect = autoSelect; }

const TCalculatorLook &TNumberEdit::CalculatorLook() const { return m_calculatorLook; }

void TNumberEdit::SetCalculatorLook(const TCalculatorLook &look) { m_calculatorLook = look; }

const TExtraButtons &TNumberEdit::ExtraButtons() const { return m_extraButtons; }

void TNumberEdit::SetExtraButtons(const TExtraButtons &buttons) { m_extraButtons = buttons; }

void TNumberEdit::SetOnExtraButtonClick(TExtraButtonClickEvent handler) {
    m_onExtraButtonClick = std::move(handler);
}

QPixmap TNumberEdit::ButtonGlyph() const { return m_button->Glyph(); }

void TNumberEdit::SetButtonGlyph(const QPixmap &glyph) { m_button->SetGlyph(glyph); }

int TNumberEdit::MaxValue() const { return m_maxValue; }

void TNumberEdit::SetMaxValue(int maxValue) { m_maxValue = std::max(maxValue, 0); }

QString TNumberEdit::Version() const {
    const std::uint32_t version = GetVersionNumber();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version >> 24)
        .arg((version >> 16) & 0xFF)
        .arg((version >> 8) & 0xFF)
        .arg(version & 0xFF);
}

std::uint32_t TNumberEdit::GetVersionNumber() const { return 0x01010000; }

bool TNumberEdit::event(QEvent *event) {
    // F4 belongs to the field even where the window has a shortcut on it.
    if (event->type() == QEvent::ShortcutOverride && IsF4(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

bool TNumberEdit::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_button)
        return QLineEdit::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        SetEditRect();
        break;
    case QEvent::MouseButtonPress:
        // Only the press that closed the pad, passed on by Qt, may skip opening it; where the
        // platform swallowed that press, the next one must open the pad again.
        if (static_cast<QMouseEvent *>(event)->timestamp() != m_closingPressTime)
            m_skipShow = false;
        break;
    default:
        break;
    }
    return QLineEdit::eventFilter(watched, event);
}

void TNumberEdit::keyPressEvent(QKeyEvent *event) {
    if (IsF4(*event)) {
        ShowCalculator();
        event->accept();
        return;
    }
    if (!m_editorEnabled &&
        (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))) {
        event->accept();
        return;
    }
    // Typed characters go through the filter; shortcuts, navigation keys, Delete, Enter and
    // Escape go to the line edit (Enter and Escape change nothing and reach the dialog).
    const QString typed = event->text();
    const bool isTyping = event->key() == Qt::Key_Backspace ||
        (!(event->modifiers() & ChordModifiers) && !typed.isEmpty() &&
         std::none_of(typed.begin(), typed.end(),
                      [](QChar c) { return c.category() == QChar::Other_Control; }));
    if (isTyping) {
        // Several characters in one key event come only from unusual layouts; none is a digit.
        if (typed.size() > 1 && event->key() != Qt::Key_Backspace) {
            event->accept();
            return;
        }
        if (FilterCharacter(event->key() == Qt::Key_Backspace ? QChar(u'\b') : typed.at(0))) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
    if (IsDeletion(*event) && text().isEmpty())
        EditText(QStringLiteral("0"));
}

void TNumberEdit::inputMethodEvent(QInputMethodEvent *event) {
    // What an input method commits is typed text; its composing text is not shown.
    if (!isReadOnly()) {
        for (QChar character : event->commitString()) {
            if (!FilterCharacter(character))
                insert(QString(character));
        }
    }
    event->accept();
}

bool TNumberEdit::FilterCharacter(QChar character) {
    const QChar separator = FormatSettings::DecimalSeparator;
    if (character == u'C' || character == u'c') {
        if (!isReadOnly()) {
            setText(QStringLiteral("0"));
            m_newEntry = true;
        }
        return true;
    }
    if (character != u'\b' && !IsDigit(character) && character != separator)
        return true;
    if (IsDigit(character) && (text() == QStringLiteral("0") || m_newEntry)) {
        if (!isReadOnly()) {
            setText(QString(character));
            m_newEntry = false;
        }
        return true;
    }
    if (character == u'\b' && text().size() == 1) {
        EditText(QStringLiteral("0"));
        return true;
    }
    return character == separator && text().contains(separator);
}

void TNumberEdit::EditText(const QString &text) {
    if (!isReadOnly())
        setText(text);
}

void TNumberEdit::focusInEvent(QFocusEvent *event) {
    const int caret = cursorPosition();
    const bool hadSelection = hasSelectedText();
    QLineEdit::focusInEvent(event);
    // Focus coming back from the pad or from another window returns to the same field; it
    // does not enter it anew.
    const Qt::FocusReason reason = event->reason();
    if (m_autoSelect && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::ActiveWindowFocusReason)
        selectAll();
    else if (!m_autoSelect && !hadSelection && hasSelectedText())
        setCursorPosition(caret);  // the line edit selects all on Tab by itself
}

void TNumberEdit::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    PlaceButton();
    SetEditRect();
}

void TNumberEdit::changeEvent(QEvent *event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        setMinimumHeight(GetMinHeight());
    if (event->type() == QEvent::StyleChange) {
        PlaceButton();
        SetEditRect();
    }
}

void TNumberEdit::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu();
    if (!m_editorEnabled) {
        // The standard menu's actions are known only by their (translated) captions.
        const QStringList clipboardEdits = {QLineEdit::tr("&Paste"), QLineEdit::tr("Cu&t")};
        for (QAction *action : menu->actions()) {
            if (clipboardEdits.contains(action->text().section(u'\t', 0, 0)))
                action->setEnabled(false);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TNumberEdit::mouseReleaseEvent(QMouseEvent *event) {
    // The middle button pastes the X11 selection.
    if (event->button() == Qt::MiddleButton && !m_editorEnabled) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

int TNumberEdit::GetMinHeight() const {
    const int fontHeight = QFontMetrics(font()).height();
    const int defaultHeight = QFontMetrics(QApplication::font()).height();
    return fontHeight + std::min(fontHeight, defaultHeight) / 4;
}

void TNumberEdit::PlaceButton() {
    int inset = 0;
    if (hasFrame()) {
        QStyleOptionFrame option;
        initStyleOption(&option);
        inset = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    }
    m_button->setGeometry(width() - inset - m_button->width(), inset, m_button->width(),
                          height() - 2 * inset);
}

void TNumberEdit::SetEditRect() {
    setTextMargins(0, 0, m_button->isVisibleTo(this) ? m_button->width() : 0, 0);
}
