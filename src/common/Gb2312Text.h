// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The length of a text in bytes as the GB2312 code page stores it: ASCII counts 1, a Chinese
// character 2. A character GB2312 lacks counts as its GB18030 length.
int Gb2312ByteLength(const QString &text);
