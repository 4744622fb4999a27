#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The list file's character encoding. Files are declared gb2312, but those written on Windows
// often hold GBK characters, so they are read as GB18030 (a superset), and written back as
// strict GB2312 so that any reader of the declared encoding can read them.

// `bytes` decoded as GB18030 into UTF-8 (what the XML parser reads); nothing when they are not
// GB18030 text (an invalid or truncated sequence, a NUL byte). Gives what Qt's GB18030 decoder
// gives, without its cost for the ASCII and two-byte characters that make up the file.
std::optional<QByteArray> DecodeListFileToUtf8(QByteArrayView bytes);

// The UTF-8 text `utf8` as GB2312 bytes: every character GB2312 lacks becomes a numeric
// character reference (&#8364;), every line feed a CR LF; `referencesWritten`, when given, tells
// whether any reference was written. REQUIRES: `utf8` is well-formed UTF-8, and the characters
// GB2312 lacks stand where XML allows a character reference (attribute values, text).
QByteArray EncodeListFileText(QByteArrayView utf8, bool *referencesWritten = nullptr);

// Whether `text` can be written as GB2312 bytes without character references.
bool IsGb2312Text(QStringView text);
