#pragma once

#include <QString>

#include <cstdio>

// What `velmora-cli grid` was asked to do.
struct TGridOptions {
    QString FileName; // the list file; found or created like the window's, in the data folder
    bool Calculate = false; // run the calculation pass before printing
};

// Finds or creates the list file, loads it, fills the grid (and calculates it when asked) and
// prints it to `out` as UTF-8: the header line (its 16 cells, then "PriceValid"), then one line
// per warrant (its 16 cells, then PriceValid as 1 or 0), fields separated by tabs. The store's
// messages and the calculation's warning go to `err`. Returns the exit status: 0, or 1 with the
// error's message on `err` when the file cannot be created or a warrant cannot be read.
int RunGridCommand(const TGridOptions &options, std::FILE *out, std::FILE *err);
