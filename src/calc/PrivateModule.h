// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLibrary>
#include <QString>

// A shared module of Velmora's own that a program loads on first use instead of linking it, so
// that a large library only one feature needs (QuantLib for the option model) costs the start-up
// nothing. Modules live in lib/velmora/modules beside the programs' bin folder: in the build tree
// as once installed (a folder of its own, so that the Debian package calls no ldconfig for it).

// The file of the module `name` ("velmora-option-model"):
// <folder of this executable>/../lib/velmora/modules/<name>.so. Read from /proc/self/exe, so that
// it needs no QCoreApplication. Empty when the program's own file is gone (replaced by an upgrade
// while it runs); the module's error then says to start the program again.
QString PrivateModulePath(const QString &name);

// A module loaded from a file, with its functions resolved by name. Loading fails with a message
// that names the file and says why; the module stays loaded for the life of the process.
class TPrivateModule {
public:
    explicit TPrivateModule(const QString &path);

    // Why the module or one of its functions could not be loaded; empty when all could.
    const QString &Error() const { return m_error; }

    // The function `symbol` (extern "C") as a `Function` pointer; nullptr, with Error() saying
    // which, when the module lacks it.
    template <typename Function>
    Function Resolve(const char *symbol) {
        return reinterpret_cast<Function>(ResolveAddress(symbol));
    }

private:
    QFunctionPointer ResolveAddress(const char *symbol);

    QLibrary m_library;
    QString m_error;
};
