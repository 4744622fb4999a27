// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The text of the main window's page "软件说明", line by line: what the tool does, the free
// software notice, the author and contact lines, the version history and further notes.
QStringList AboutTextLines();
