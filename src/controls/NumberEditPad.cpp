// SPDX-License-Identifier: GPL-3.0-or-later
// The pop-up number pad's operations of TNumberEdit: opening, building the keys, and what each
// key clicked or typed on the pad does to the field's text.

#include "controls/PadKey_p.h"
#include "controls/uNumberEdit.h"

#include "common/FormatSettings.h"
#include "common/NumberText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <array>
#include <bit>

namespace {

TNumberEdit::TErrorReporter &InstalledErrorReporter() {
    static TNumberEdit::TErrorReporter reporter;
    return reporter;
}

struct KeyPlace {
    int column;
    int row;
};

// Where digit key d sits: 7 8 9 / 4 5 6 / 1 2 3 / 0, as on a calculator.
constexpr std::array<KeyPlace, 10> DigitPlaces = {{
    {0, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0},
}};

constexpr int ClearTag = 10;
constexpr int MaximumTag = 11;
constexpr int FirstExtraTag = 12;

} // namespace

void TNumberEdit::SetErrorReporter(TErrorReporter reporter) {
    InstalledErrorReporter() = std::move(reporter);
}

TTabForm *TNumberEdit::Calculator() const {
    return m_pad && m_pad->isVisible() ? m_pad.data() : nullptr;
}

void TNumberEdit::DropButtonClick() {
    if (!m_skipShow)
        ShowCalculator();
    m_skipShow = false;
    emit ClickBtn();
}

void TNumberEdit::ShowCalculator() {
    if (isReadOnly())
        return;
    auto *pad = new TTabForm(this);
    pad->SetButtonWidth(m_calculatorLook.ButtonWidth);
    pad->SetButtonHeight(m_calculatorLook.ButtonHeight);
    pad->SetButtonColor(m_calculatorLook.ButtonBkg.isNull() ? m_calculatorLook.ButtonColor
                                                            : m_calculatorLook.Color);
    QPalette palette = pad->palette();
    palette.setColor(QPalette::Window, m_calculatorLook.Color);
    pad->setPalette(palette);
    connect(pad, &TTabForm::KeyPress, this, [this, pad](QChar key) { CalculatorKeyPress(pad, key); });
    connect(pad, &TTabForm::KeyDown, this, [this, pad](int key) { CalculatorKeyDown(pad, key); });
    connect(pad, &TTabForm::Deactivate, this, &TNumberEdit::CalculatorDeactivate);

    const QPoint origin = mapToGlobal(QPoint(0, 0));
    BuildButtons(pad);
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    const bool above =
        origin.y() + pad->height() >= screenHeight && origin.y() - pad->height() > 0;
    pad->move(origin.x(), above ? origin.y() - pad->height() : origin.y() + height());
    m_pad = pad;
    pad->show();
}

void TNumberEdit::BuildButtons(TTabForm *pad) {
    const int width = pad->ButtonWidth();
    const int height = pad->ButtonHeight();
    const std::array<QString, 3> extras = {m_extraButtons.Extra1, m_extraButtons.Extra2,
                                           m_extraButtons.Extra3};
    const bool extraColumn =
        std::any_of(extras.begin(), extras.end(), [](const QString &e) { return !e.isEmpty(); });
    pad->setFixedSize((extraColumn ? 4 : 3) * (width + 2) + 4, 4 * (height + 2) + 4);

    const auto addKey = [&](int tag, const QString &caption, KeyPlace place) {
        auto *key = new PadKey(tag, pad);
        key->setAutoRaise(m_calculatorLook.Flat);
        key->setFont(m_calculatorLook.Font);
        key->setText(caption);
        QPalette keyPalette = key->palette();
        keyPalette.setColor(QPalette::Button, pad->ButtonColor());
        key->setPalette(keyPalette);
        if (!m_calculatorLook.ButtonBkg.isNull())
            key->SetBackground(m_calculatorLook.ButtonBkg);
        key->setGeometry(2 + place.column * (width + 2), 2 + place.row * (height + 2), width,
                         height);
        connect(key, &QAbstractButton::clicked, this, [this, tag] { PadButtonClick(tag); });
    };
    for (int i = 0; i < 3; ++i) {
        if (!extras[i].isEmpty())
            addKey(FirstExtraTag + i, extras[i] + u' ', {3, i});
    }
    for (int digit = 0; digit <= 9; ++digit)
        addKey(digit, QString::number(digit) + u' ', DigitPlaces[digit]);
    addKey(ClearTag, QStringLiteral("C "), {1, 3});
    addKey(MaximumTag, QStringLiteral("M "), {2, 3});
}

void TNumberEdit::PadButtonClick(int tag) {
    emit BeforePadInput();
    if (tag <= 9)
        DigitEntry(tag);
    else if (tag == ClearTag)
        EditText(QStringLiteral("0"));
    else if (tag == MaximumTag)
        EditText(QString::number(m_maxValue));
    else
        ExtraButtonClick(tag - FirstExtraTag + 1);
}

void TNumberEdit::DigitEntry(int digit) {
    if (isReadOnly())
        return;
    const QChar character(u'0' + digit);
    QString entered;
    if (text() == QStringLiteral("0") || m_newEntry) {
        entered = character;
        m_newEntry = false;
    } else {
        entered = text() + character;
    }
    EditText(CapWholePart(entered));
}

QString TNumberEdit::CapWholePart(const QString &text) const {
    if (m_maxValue <= 0)
        return text;
    const qsizetype separator = text.indexOf(FormatSettings::DecimalSeparator);
    const std::optional<double> whole =
        TryStrToFloat(separator < 0 ? text : text.left(separator));
    if (!whole || *whole <= m_maxValue)
        return text;
    return QString::number(m_maxValue) + (separator < 0 ? QString() : text.mid(separator));
}

void TNumberEdit::ExtraButtonClick(int idx) {
    if (!m_onExtraButtonClick || isReadOnly())
        return;
    const double entered = GetValue();
    double value = entered;
    try {
        m_onExtraButtonClick(this, idx, value);
    } catch (const std::exception &error) {
        if (m_pad)
            m_pad->close();
        ReportError(error);
        return;
    }
    if (std::bit_cast<quint64>(value) != std::bit_cast<quint64>(entered)) {
        EditText(FloatToStr(value));
        m_newEntry = true;
    }
}

void TNumberEdit::CalculatorKeyPress(TTabForm *pad, QChar key) {
    emit BeforePadInput();
    const QChar separator = FormatSettings::DecimalSeparator;
    if (key == separator && !text().contains(separator))
        EditText(text() + separator);
    if (key == u'\r') {
        try {
            Evaluate();
        } catch (const EConvertError &error) {
            pad->close();
            ReportError(error);
            return;
        }
        RequestClose(pad);
    } else if (key == QChar(0x1b)) {
        RequestClose(pad);
    } else if (key >= u'0' && key <= u'9') {
        DigitEntry(key.unicode() - u'0');
    } else if ((key == u'C' || key == u'c') && !isReadOnly()) {
        EditText(QStringLiteral("0"));
        m_newEntry = true;
    }
}

void TNumberEdit::CalculatorKeyDown(TTabForm *pad, int key) {
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_F4) {
        RequestClose(pad);
    } else if (key == Qt::Key_Backspace) {
        QString shortened = text();
        shortened.chop(1);
        EditText(shortened.isEmpty() ? QStringLiteral("0") : shortened);
    }
}

void TNumberEdit::CalculatorDeactivate(QPoint globalPos, quint64 timestamp) {
    m_skipShow =
        m_button->isVisible() && m_button->rect().contains(m_button->mapFromGlobal(globalPos));
    m_closingPressTime = timestamp;
}

void TNumberEdit::Evaluate() {
    if (isReadOnly())
        return;
    if (text().isEmpty())
        EditText(QStringLiteral("0"));
    const double value = StrToFloat(text());
    EditText(FloatToStr(value));
    m_newEntry = true;
}

void TNumberEdit::RequestClose(TTabForm *pad) {
    // Queued, so the pad closes after the current key has been handled; dropped when the pad
    // is gone by then.
    QMetaObject::invokeMethod(pad, [pad] { pad->close(); }, Qt::QueuedConnection);
}

void TNumberEdit::ReportError(const std::exception &error) {
    const TErrorReporter &reporter = InstalledErrorReporter();
    if (reporter)
        reporter(error);
    else
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                              QString::fromUtf8(error.what()));
}
