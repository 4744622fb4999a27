// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Velmora's start-up after the application object exists: creates the main window frmNewMain,
// shows it and runs the message loop until it closes. Returns the loop's exit status, or 1 when
// the store could not be created (its message has been shown and no window opens).
int RunVelmora();
