// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The list file written when none exists: 66 lines in GB2312, each ending with CR LF, no
// byte-order mark, 9967 bytes. It holds the rate 0.018, fifteen built-in warrants as Stock1 to
// Stock15 and empty elements Stock16 to Stock60.
QByteArray DefaultListFileBytes();
