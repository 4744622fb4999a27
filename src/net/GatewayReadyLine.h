// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The line velmora-quoted writes on standard output once it listens, followed by its address
// ("velmora-quoted: listening on 127.0.0.1 port 8765"). The program that started it waits for
// this line instead of probing the port until something answers.
inline constexpr char GatewayReadyLine[] = "velmora-quoted: listening on ";
