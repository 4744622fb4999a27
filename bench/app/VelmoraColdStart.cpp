// SPDX-License-Identifier: GPL-3.0-or-later
// Velmora's own start-up, as src/app/main.cpp runs it, for the cold-start benchmark: prints the
// steady clock at the end of the main window's first paint and ends the event loop there.
// Run: bench_app_velmora

#include "FirstPaint.h"
#include "app/RunVelmora.h"
#include "app/VelmoraApplication.h"

int main(int argc, char **argv) {
    TVelmoraApplication app(argc, argv);
    const FirstPaintReporter reporter;
    return RunVelmora();
}
