// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ListDocument.h"

#include "store/ListFileCodec.h"
#include "store/ListFileError.h"
#include "store/ListFileWriter.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace {

// Comments and processing instructions are parsed so that a rewrite keeps them; the DOCTYPE is
// parsed only to be refused.
constexpr unsigned ParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
    pugi::parse_doctype;

// Collects the document's UTF-8 text up to `limit` bytes; what goes beyond is only counted.
class Utf8Writer final : public pugi::xml_writer {
public:
    explicit Utf8Writer(size_t limit) : m_limit(limit) {}

    void write(const void *data, size_t size) override {
        if (m_text.size() + size > m_limit) {
            m_overflow = true;
            return;
        }
        m_text.append(static_cast<const char *>(data), size);
    }
    bool Overflow() const { return m_overflow; }
    QByteArrayView Text() const { return QByteArrayView(m_text.data(), qsizetype(m_text.size())); }

private:
    size_t m_limit;
    bool m_overflow = false;
    std::string m_text;
};

class DepthWalker final : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node &node) override {
        // depth() is 0 for the root element
        m_tooDeep = node.type() == pugi::node_element && depth() >= TListDocument::MaxDepth;
        return !m_tooDeep;
    }
    bool TooDeep() const { return m_tooDeep; }

private:
    bool m_tooDeep = false;
};

// Whether elements nest deeper than MaxDepth levels. pugixml walks the tree without recursion.
bool NestsTooDeep(pugi::xml_document &document) {
    DepthWalker walker;
    document.traverse(walker);
    return walker.TooDeep();
}

QString TooLarge() { return QStringLiteral("文件超过 1 MiB"); }

// "第 3 行第 17 列" of the byte at `offset` of the UTF-8 `text`, both counted from 1, the column
// in characters.
QString PositionText(QByteArrayView text, ptrdiff_t offset) {
    offset = std::clamp<ptrdiff_t>(offset, 0, text.size());
    int line = 1;
    int column = 1;
    for (ptrdiff_t i = 0; i < offset; ++i) {
        const auto byte = uchar(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) { // not a continuation byte
            ++column;
        }
    }
    return QStringLiteral("第 %1 行第 %2 列").arg(line).arg(column);
}

[[noreturn]] void SaveFailed(const QString &path, const QString &reason) {
    throw EListFileError(QStringLiteral("保存失败：%1（%2）").arg(path, reason));
}

bool HasDoctype(const pugi::xml_document &document) {
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_doctype)
            return true;
    return false;
}

// The declaration the bytes were decoded by is the document's only one, at its start, and names
// the encoding they were read in. XML allows a declaration nowhere else; the parser accepts one
// after a comment, which the decoder does not look for.
bool DeclarationAgrees(const pugi::xml_document &document, TListFileEncoding encoding) {
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_declaration)
            continue;
        if (node != document.first_child())
            return false;
        const pugi::xml_attribute name = node.attribute("encoding");
        if ((name ? ListFileEncodingNamed(name.value()) : TListFileEncoding::Utf8) != encoding)
            return false;
    }
    return true;
}

// A name's characters, a leading U+FEFF included: QString::fromUtf8 would drop it as a byte order
// mark, and the name would pass for GB2312 text.
bool IsGb2312Name(const char *name) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(QByteArrayView(name));
    return IsGb2312Text(text);
}

// Names cannot hold character references, so a name GB2312 cannot write cannot be written.
bool NamesAreGb2312(pugi::xml_node node) {
    if (!IsGb2312Name(node.name()))
        return false;
    for (pugi::xml_attribute attribute : node.attributes())
        if (!IsGb2312Name(attribute.name()))
            return false;
    for (pugi::xml_node child : node.children())
        if (!NamesAreGb2312(child))
            return false;
    return true;
}

// The bytes of the regular file at `path`, up to one byte past MaxFileSize; or why it cannot be
// read, in Qt's words for a system error. Only a regular file is read: /dev/zero would be read
// until memory runs out, and a named pipe is opened without waiting for a writer and refused.
// One open and one fstat decide: QFileInfo and QFile::open would each look at the file again.
std::variant<QByteArray, QString> ReadRegularFile(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? QStringLiteral("文件不存在")
                                                                     : qt_error_string(errno);
    QFile file;
    // Unbuffered: read whole at once, the file needs no copy through the device's buffer.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return qt_error_string(errno);
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("不是普通文件");
    if (info.st_size > TListDocument::MaxFileSize)
        return TooLarge();
    // Read by the size it has now: a buffer of the cap for every read would be mapped, faulted
    // in and unmapped each time. A file that grew meanwhile is read on, up to the cap.
    QByteArray bytes = file.read(qint64(info.st_size) + 1);
    if (bytes.size() > info.st_size && file.error() == QFileDevice::NoError)
        bytes += file.read(TListDocument::MaxFileSize + 1 - bytes.size());
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (bytes.size() > TListDocument::MaxFileSize)
        return TooLarge();
    return bytes;
}

} // namespace

bool TListDocument::Load(const QString &path) {
    m_document.reset();
    m_path.clear();
    m_bytes.clear();
    m_text.clear();
    m_failure.clear();
    m_changed = false;
    const std::variant<QByteArray, QString> read = ReadRegularFile(path);
    if (const QString *failure = std::get_if<QString>(&read))
        return Refuse(*failure);
    const QByteArray &bytes = std::get<QByteArray>(read);
    QString decodeFailure;
    std::optional<TListFileText> text = DecodeListFile(bytes, &decodeFailure);
    if (!text)
        return Refuse(decodeFailure);
    m_path = path;
    m_bytes = bytes;
    // Parsed in place: the document's texts point into m_text, which lives as long as it.
    m_text = std::move(text->utf8);
    const pugi::xml_parse_result result = m_document.load_buffer_inplace(
        m_text.data(), size_t(m_text.size()), ParseOptions, pugi::encoding_utf8);
    if (!result) {
        if (result.status == pugi::status_no_document_element)
            return Refuse(QStringLiteral("没有根元素"));
        // The parse changed the text in place: the position is counted in a fresh decoding.
        return Refuse(QStringLiteral("%1：XML 格式错误")
                          .arg(PositionText(DecodeListFile(bytes)->utf8, result.offset)));
    }
    if (HasDoctype(m_document))
        return Refuse(QStringLiteral("含 DOCTYPE 声明"));
    if (!m_document.document_element())
        return Refuse(QStringLiteral("没有根元素"));
    if (!DeclarationAgrees(m_document, text->encoding))
        return Refuse(QStringLiteral("XML 声明不在文件开头或与编码不符"));
    if (NestsTooDeep(m_document))
        return Refuse(QStringLiteral("元素嵌套超过 %1 层").arg(MaxDepth));
    return true;
}

bool TListDocument::Refuse(const QString &reason) {
    m_document.reset();
    m_failure = reason;
    return false;
}

pugi::xml_node TListDocument::Child(pugi::xml_node parent, const char *name) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0)
            return child;
    m_changed = true;
    return parent.append_child(name);
}

pugi::xml_node TListDocument::Element(const char *section, const char *element) {
    return Child(Child(Root(), section), element);
}

std::optional<QString> TListDocument::Attribute(pugi::xml_node element, const char *name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        return std::nullopt;
    return QString::fromUtf8(attribute.value());
}

void TListDocument::SetAttribute(pugi::xml_node element, const char *name, const QString &value) {
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        attribute = element.append_attribute(name);
    attribute.set_value(value.toUtf8().constData());
    m_changed = true;
}

void TListDocument::RemoveAttribute(pugi::xml_node element, const char *name) {
    if (element.remove_attribute(name))
        m_changed = true;
}

void TListDocument::EnsureDeclaration() {
    pugi::xml_node declaration = m_document.first_child();
    if (declaration.type() != pugi::node_declaration) {
        declaration = m_document.prepend_child(pugi::node_declaration);
        declaration.append_attribute("version").set_value("1.0");
    }
    pugi::xml_attribute encoding = declaration.attribute("encoding");
    if (!encoding)
        encoding = declaration.insert_attribute_after("encoding", declaration.attribute("version"));
    if (!encoding)
        encoding = declaration.append_attribute("encoding");
    encoding.set_value("gb2312");
}

void TListDocument::Save(const QString &path) {
    EnsureDeclaration();
    // Every UTF-8 sequence becomes at least two thirds of its length in GB2312 bytes, so a text
    // beyond 1.5 times MaxFileSize can only give a file over it.
    Utf8Writer writer(size_t(MaxFileSize) * 3 / 2 + 1);
    m_document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    bool referencesWritten = false;
    const QByteArray bytes =
        writer.Overflow() ? QByteArray() : EncodeListFileText(writer.Text(), &referencesWritten);
    if (writer.Overflow() || bytes.size() > MaxFileSize)
        SaveFailed(path, QStringLiteral("文件将超过 1 MiB，无法再读取"));
    if (referencesWritten && !NamesAreGb2312(m_document))
        SaveFailed(path, QStringLiteral("名称含 GB2312 以外的字符"));
    if (path == m_path && bytes == m_bytes)
        return;
    WriteFileAtomically(path, bytes);
}
