// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

// The list file's character encoding. A file is read in the encoding its XML declaration names:
// gb2312, gbk or gb18030 as GB18030 (a superset: files written on Windows under the gb2312 label
// often hold GBK characters), utf-8, or no encoding named, as UTF-8, as XML reads it. Bytes are
// never read in another encoding than the one declared. Files are written back as strict GB2312
// under the gb2312 declaration, so that any reader of the declared encoding can read them.

// The encodings a list file may be read in.
enum class TListFileEncoding { Gb18030, Utf8 };

// The encoding an XML declaration's encoding name stands for, in any case: gb2312, gbk and
// gb18030 are read as GB18030, utf-8 as UTF-8; nothing for any other name.
std::optional<TListFileEncoding> ListFileEncodingNamed(std::string_view name);

// A list file's text as the XML parser reads it.
struct TListFileText {
    QByteArray utf8;
    TListFileEncoding encoding; // the encoding the bytes were read in
};

// The file's `bytes` decoded into UTF-8 in the encoding named by the XML declaration at their
// start (after a UTF-8 byte order mark and blanks, if any): as GB18030 for gb2312, gbk or
// gb18030, as UTF-8 (the byte order mark dropped) for utf-8, no declaration or one naming no
// encoding. Nothing when the declaration names another encoding, is not closed or not readable,
// contradicts a byte order mark, or the bytes are not text in that encoding (an invalid,
// overlong or truncated sequence, a NUL byte); `failure`, when given, then says which of these
// it was, in the words the store's read-failure message shows.
std::optional<TListFileText> DecodeListFile(QByteArrayView bytes, QString *failure = nullptr);

// `bytes` decoded as GB18030 into UTF-8; nothing when they are not GB18030 text (an invalid or
// truncated sequence, a NUL byte). Gives what Qt's GB18030 decoder gives, without its cost for
// the ASCII and two-byte characters that make up the file.
std::optional<QByteArray> DecodeGb18030ToUtf8(QByteArrayView bytes);

// The UTF-8 text `utf8` as GB2312 bytes: every character GB2312 lacks becomes a numeric
// character reference (&#8364;), every line feed a CR LF; `referencesWritten`, when given, tells
// whether any reference was written. REQUIRES: `utf8` is well-formed UTF-8, and the characters
// GB2312 lacks stand where XML allows a character reference (attribute values, text).
QByteArray EncodeListFileText(QByteArrayView utf8, bool *referencesWritten = nullptr);

// Whether `text` can be written as GB2312 bytes without character references.
bool IsGb2312Text(QStringView text);
