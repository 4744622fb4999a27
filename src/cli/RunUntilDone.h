// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Calls Start with a Done and runs one event loop until Done is called (at once, when Start calls
// it before it returns): the one event loop of a command, around work that completes through
// signals and never waits inside itself. The application's quit ends the loop as well.
void RunUntilDone(const std::function<void(std::function<void()> Done)> &Start);
