#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The list file's character encoding. Files are declared gb2312, but those written on Windows
// often hold GBK characters, so they are read with the GB18030 decoder (a superset), and written
// back as strict GB2312 so that any reader of the declared encoding can read them.

// The text of `bytes`; nothing when they are not GB18030 text (an invalid or truncated
// sequence, a NUL byte).
std::optional<QString> DecodeListFileText(QByteArrayView bytes);

// `text` as GB2312 bytes: every character GB2312 lacks becomes a numeric character reference
// (&#8364;), every line feed a CR LF. REQUIRES: the characters GB2312 lacks stand where XML
// allows a character reference (attribute values, text).
QByteArray EncodeListFileText(QStringView text);

// Whether `text` can be written as GB2312 bytes without character references.
bool IsGb2312Text(QStringView text);
