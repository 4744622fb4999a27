// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunVelmora.h"
#include "VelmoraApplication.h"

int main(int argc, char **argv) {
    TVelmoraApplication app(argc, argv);
    return RunVelmora();
}
