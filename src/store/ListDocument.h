// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <optional>

// One access to the list file: its content read and parsed afresh, looked up and changed in
// memory, and written back whole at most once. Nothing is kept between two accesses, so each one
// sees what another program wrote in the meantime.
//
// Lookups are by name only, so the order of elements and attributes in the file does not matter
// and the root element may have any name. Nodes nobody asks for are kept when the file is
// written back.
class TListDocument {
public:
    // Largest list file read; the default file is under 10 KB.
    static constexpr qint64 MaxFileSize = 1024 * 1024;
    // Deepest nesting of elements read, the root element being level 1; the list file's own
    // elements lie at level 3. A rewrite indents each line by its level, so a file of thousands of
    // levels would grow quadratically with every save.
    static constexpr int MaxDepth = 64;

    // Reads and parses the file at `path`, in the encoding its XML declaration names (see
    // DecodeListFile). False, with nothing parsed, when the file is missing, unreadable or no
    // regular file (a device, a named pipe or a folder is never opened), over MaxFileSize,
    // declares an encoding it is never read in or is not text in the one declared, holds a
    // DOCTYPE (the carrier of entity bombs and external entities), is not well-formed XML (a
    // declaration anywhere but at the start included), has no root element or nests elements
    // deeper than MaxDepth. No entity is ever expanded and nothing but the file is read.
    bool Load(const QString &path);
    // Why the last Load failed, in the words the store's read-failure message shows in brackets
    // ("文件超过 1 MiB", "第 3 行第 17 列：XML 格式错误"); empty after a Load that succeeded.
    QString Failure() const { return m_failure; }

    // The root element. REQUIRES: Load succeeded.
    pugi::xml_node Root() const { return m_document.document_element(); }
    // The first child element of `parent` named `name`. When there is none, an empty one is
    // appended after the parent's other children and the document counts as changed.
    // REQUIRES: Load succeeded.
    pugi::xml_node Child(pugi::xml_node parent, const char *name);
    // The root element's child `section`, then its child `element`, each created as Child does.
    pugi::xml_node Element(const char *section, const char *element);

    // The text of the attribute `name`; nothing when the element lacks it.
    static std::optional<QString> Attribute(pugi::xml_node element, const char *name);
    // Sets the attribute `name`, appending it after the others when the element lacks it.
    void SetAttribute(pugi::xml_node element, const char *name, const QString &value);

    // Removes the attribute `name` when the element has it.
    void RemoveAttribute(pugi::xml_node element, const char *name);

    // Whether a lookup or SetAttribute changed the document since Load.
    bool Changed() const { return m_changed; }

    // Writes the whole document to `path` in one atomic replace: GB2312 bytes under the
    // declaration <?xml version="1.0" encoding="gb2312"?>, characters GB2312 lacks as character
    // references, CR LF line ends. Throws EListFileError when the file cannot be replaced, an
    // element or attribute name holds a character GB2312 lacks, or the new content would be over
    // MaxFileSize, which Load could not read back; the file is then unchanged. New content that
    // is byte for byte what Load read is not written again (the start-up write-back of the rate
    // mostly rewrites the file into the bytes it holds); a file in another encoding or form is.
    void Save(const QString &path);

private:
    void EnsureDeclaration();

    // Fails the Load under way with `reason`.
    bool Refuse(const QString &reason);

    QString m_path;     // the file Load read
    QByteArray m_bytes; // the file as Load read it
    QByteArray m_text;  // the file as UTF-8, which the document parsed in place
    QString m_failure;
    pugi::xml_document m_document;
    bool m_changed = false;
};
