#include "ListFileCodec.h"

#include <QStringDecoder>

#include <array>
#include <memory>

namespace {

// GB2312 rows 0xA1..0xF7, cells 0xA1..0xFE; 7445 of these 8836 codes are assigned.
constexpr int FirstByte = 0xA1;
constexpr int LastRow = 0xF7;
constexpr int LastCell = 0xFE;
constexpr int Cells = LastCell - FirstByte + 1;

bool IsPrivateUse(char16_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// Maps each UTF-16 unit to its GB2312 code (0 when GB2312 lacks it). The set of assigned codes
// comes from the GB2312 decoder (it yields private-use characters for the unassigned ones), the
// character of each code from the GB18030 decoder, so that what the reader decodes and what the
// writer encodes agree (A1A4 is U+00B7 and A1AA U+2014 in both directions).
class Gb2312Table {
public:
    Gb2312Table() : m_codes(std::make_unique<std::array<quint16, 0x10000>>()) {
        m_codes->fill(0);
        QByteArray all;
        for (int row = FirstByte; row <= LastRow; ++row)
            for (int cell = FirstByte; cell <= LastCell; ++cell)
                all.append(char(row)).append(char(cell));
        const QString strict =
            QStringDecoder("GB2312", QStringConverter::Flag::Stateless).decode(all);
        const QString wide =
            QStringDecoder("GB18030", QStringConverter::Flag::Stateless).decode(all);
        // Both decoders yield one UTF-16 unit per two-byte code of this range.
        const qsizetype count = qMin(strict.size(), wide.size());
        for (qsizetype i = 0; i < count; ++i) {
            const char16_t c = strict[i].unicode();
            if (IsPrivateUse(c) || c == QChar::ReplacementCharacter)
                continue;
            const int row = FirstByte + int(i / Cells);
            const int cell = FirstByte + int(i % Cells);
            (*m_codes)[wide[i].unicode()] = quint16(row << 8 | cell);
        }
    }

    quint16 Code(char16_t c) const { return (*m_codes)[c]; }

private:
    std::unique_ptr<std::array<quint16, 0x10000>> m_codes;
};

const Gb2312Table &Table() {
    static const Gb2312Table table;
    return table;
}

} // namespace

std::optional<QString> DecodeListFileText(QByteArrayView bytes) {
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QByteArray EncodeListFileText(QStringView text) {
    const Gb2312Table &table = Table();
    QByteArray bytes;
    bytes.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n') {
            bytes.append("\r\n", 2);
        } else if (c < 0x80) {
            bytes.append(char(c));
        } else if (const quint16 code = table.Code(c); code != 0) {
            bytes.append(char(code >> 8)).append(char(code & 0xFF));
        } else {
            char32_t codePoint = c;
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                codePoint = QChar::surrogateToUcs4(c, text[++i].unicode());
            bytes.append("&#").append(QByteArray::number(uint(codePoint))).append(';');
        }
    }
    return bytes;
}

bool IsGb2312Text(QStringView text) {
    const Gb2312Table &table = Table();
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && table.Code(c.unicode()) == 0)
            return false;
    return true;
}
