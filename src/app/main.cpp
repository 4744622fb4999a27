// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunVelmora.h"
#include "app/VelmoraApplication.h"

int main(int argc, char **argv) {
    TVelmoraApplication app(argc, argv);
    return RunVelmora();
}
