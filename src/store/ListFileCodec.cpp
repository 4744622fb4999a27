// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ListFileCodec.h"

#include "store/GbTables.h"

#include <QStringDecoder>

#include <array>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

// Maps each UTF-16 unit to its GB2312 code (0 when GB2312 lacks it).
class Gb2312Table {
public:
    Gb2312Table() : m_codes(std::make_unique<std::array<quint16, 0x10000>>()) {
        m_codes->fill(0);
        for (int i = 0; i < GbTables::Gb2312CodeCount; ++i)
            (*m_codes)[GbTables::Gb2312Codes[i].Character] = GbTables::Gb2312Codes[i].Code;
    }

    quint16 Code(char16_t c) const { return (*m_codes)[c]; }

private:
    std::unique_ptr<std::array<quint16, 0x10000>> m_codes;
};

const Gb2312Table &Table() {
    static const Gb2312Table table;
    return table;
}

// The two-byte character of GB18030 `lead` `trail`, as Qt's decoder gives it; 0 where that
// decoder finds none.
char16_t Gb18030Character(uchar lead, uchar trail) {
    if (lead < GbTables::FirstLead || lead > 0xFE)
        return 0;
    return GbTables::Gb18030TwoByte[(lead - GbTables::FirstLead) * GbTables::Trails + trail];
}

char *PutUtf8(char *out, char16_t c) {
    if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
    } else {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
    }
    *out++ = char(0x80 | (c & 0x3F));
    return out;
}

std::optional<QByteArray> DecodeWithQt(QByteArrayView bytes) {
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text.toUtf8();
}

// Well-formed UTF-8 without a NUL byte, which XML does not allow either.
bool IsStrictUtf8(QByteArrayView bytes) {
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder(bytes); // converts only when assigned
    return !decoder.hasError();
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i]) != lowerCase[i])
            return false;
    return true;
}

// Drops the blanks at the start of `text`.
void SkipBlanks(std::string_view &text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
}

// What the XML declaration opening a file says about its encoding.
struct TDeclaredEncoding {
    std::optional<TListFileEncoding> encoding; // nothing: the file is never read
    std::string_view name;                     // the name given, if any
    bool readable = true;                      // false: not closed or pseudo-attributes unreadable
};

// The encoding the XML declaration opening `text` (after blanks) names: UTF-8 when there is no
// declaration or it names no encoding; nothing when it is not closed, its pseudo-attributes
// cannot be read, or it names an encoding the list file is never read in. Only ASCII is looked
// at, so this holds for both encodings.
TDeclaredEncoding DeclaredEncoding(std::string_view text) {
    SkipBlanks(text);
    // A declaration is the processing instruction named xml; <?xml-stylesheet?> is another one.
    if (text.size() < 6 || !text.starts_with("<?") || !EqualsIgnoringCase(text.substr(2, 3), "xml") ||
        !(IsBlank(text[5]) || text[5] == '?'))
        return {TListFileEncoding::Utf8, {}, true};
    const size_t end = text.find("?>");
    if (end == std::string_view::npos)
        return {std::nullopt, {}, false};
    std::string_view attributes = text.substr(5, end - 5);
    for (;;) {
        SkipBlanks(attributes);
        if (attributes.empty())
            return {TListFileEncoding::Utf8, {}, true};
        const size_t nameEnd = attributes.find_first_of(" \t\r\n=");
        if (nameEnd == 0 || nameEnd == std::string_view::npos)
            return {std::nullopt, {}, false};
        const std::string_view name = attributes.substr(0, nameEnd);
        attributes.remove_prefix(nameEnd);
        SkipBlanks(attributes);
        if (!attributes.starts_with('='))
            return {std::nullopt, {}, false};
        attributes.remove_prefix(1);
        SkipBlanks(attributes);
        if (attributes.empty() || (attributes.front() != '"' && attributes.front() != '\''))
            return {std::nullopt, {}, false};
        const size_t valueEnd = attributes.find(attributes.front(), 1);
        if (valueEnd == std::string_view::npos)
            return {std::nullopt, {}, false};
        if (name == "encoding") {
            const std::string_view value = attributes.substr(1, valueEnd - 1);
            return {ListFileEncodingNamed(value), value, true};
        }
        attributes.remove_prefix(valueEnd + 1);
    }
}

std::optional<TListFileText> Failed(QString *failure, const QString &reason) {
    if (failure)
        *failure = reason;
    return std::nullopt;
}

} // namespace

std::optional<TListFileEncoding> ListFileEncodingNamed(std::string_view name) {
    if (EqualsIgnoringCase(name, "gb2312") || EqualsIgnoringCase(name, "gbk") ||
        EqualsIgnoringCase(name, "gb18030"))
        return TListFileEncoding::Gb18030;
    if (EqualsIgnoringCase(name, "utf-8"))
        return TListFileEncoding::Utf8;
    return std::nullopt;
}

std::optional<TListFileText> DecodeListFile(QByteArrayView bytes, QString *failure) {
    const bool byteOrderMark = bytes.startsWith(QByteArrayView(ByteOrderMark));
    if (byteOrderMark)
        bytes = bytes.sliced(qsizetype(ByteOrderMark.size()));
    const TDeclaredEncoding declared =
        DeclaredEncoding(std::string_view(bytes.data(), size_t(bytes.size())));
    if (!declared.readable)
        return Failed(failure, QStringLiteral("XML 声明无法读取"));
    const QString name = QString::fromLatin1(declared.name.data(), qsizetype(declared.name.size()));
    if (!declared.encoding)
        return Failed(failure, QStringLiteral("不支持的编码 %1").arg(name));
    if (*declared.encoding == TListFileEncoding::Utf8) {
        if (!IsStrictUtf8(bytes))
            return Failed(failure, QStringLiteral("内容不是有效的 UTF-8 文本"));
        return TListFileText{bytes.toByteArray(), *declared.encoding};
    }
    // A byte order mark says UTF-8: a declaration of another encoding contradicts it.
    if (byteOrderMark)
        return Failed(failure, QStringLiteral("UTF-8 字节顺序标记与声明的编码 %1 矛盾").arg(name));
    std::optional<QByteArray> utf8 = DecodeGb18030ToUtf8(bytes);
    if (!utf8)
        return Failed(failure, QStringLiteral("内容不是有效的 %1 文本").arg(name));
    return TListFileText{std::move(*utf8), *declared.encoding};
}

std::optional<QByteArray> DecodeGb18030ToUtf8(QByteArrayView bytes) {
    if (bytes.contains('\0'))
        return std::nullopt;
    // An ASCII byte gives one byte, a two-byte character at most three.
    QByteArray utf8(bytes.size() * 3 / 2 + 1, Qt::Uninitialized);
    char *out = utf8.data();
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            // Most of the file is ASCII markup: it is copied eight bytes at a time.
            const uchar *run = p;
            quint64 word;
            while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080) == 0))
                p += 8;
            while (p < end && *p < 0x80)
                ++p;
            std::memcpy(out, run, size_t(p - run));
            out += p - run;
            continue;
        }
        // Anything but a known two-byte character (a four-byte sequence, an invalid or
        // truncated one) is rare: Qt's decoder then reads the whole file.
        const char16_t c = end - p < 2 ? 0 : Gb18030Character(p[0], p[1]);
        if (c == 0)
            return DecodeWithQt(bytes);
        out = PutUtf8(out, c);
        p += 2;
    }
    utf8.truncate(out - utf8.constData());
    return utf8;
}

QByteArray EncodeListFileText(QByteArrayView utf8, bool *referencesWritten) {
    const Gb2312Table &table = Table();
    bool references = false;
    // The output grows most for a two-byte sequence GB2312 lacks: its reference "&#2047;" has 7
    // bytes. A three-byte one gives at most 8 ("&#65535;"), a four-byte one 10, a line feed 2.
    QByteArray bytes(utf8.size() * 7 / 2 + 1, Qt::Uninitialized);
    char *out = bytes.data();
    const auto *p = reinterpret_cast<const uchar *>(utf8.data());
    const uchar *const end = p + utf8.size();
    while (p < end) {
        if (*p < 0x80) {
            if (*p == '\n')
                *out++ = '\r';
            *out++ = char(*p++);
            continue;
        }
        // A UTF-8 sequence; the XML writer gives only well-formed ones.
        const int length = *p >= 0xF0 ? 4 : *p >= 0xE0 ? 3 : 2;
        char32_t c = *p & (0x3F >> (length - 1));
        for (int i = 1; i < length && p + i < end; ++i)
            c = c << 6 | (p[i] & 0x3F);
        p += length;
        if (const quint16 code = c < 0x10000 ? table.Code(char16_t(c)) : 0; code != 0) {
            *out++ = char(code >> 8);
            *out++ = char(code & 0xFF);
        } else {
            const QByteArray reference = "&#" + QByteArray::number(uint(c)) + ';';
            std::memcpy(out, reference.constData(), size_t(reference.size()));
            out += reference.size();
            references = true;
        }
    }
    bytes.truncate(out - bytes.constData());
    if (referencesWritten)
        *referencesWritten = references;
    return bytes;
}

bool IsGb2312Text(QStringView text) {
    const Gb2312Table &table = Table();
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && table.Code(c.unicode()) == 0)
            return false;
    return true;
}
