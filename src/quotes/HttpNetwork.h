// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/PrivateModule.h"
#include "net/HttpFetch.h"
#include "net/NetworkModuleApi.h"

#include <QString>

#include <memory>

// The network module (velmora-network) from one file, loaded once; its networks do the
// requests. When it cannot be loaded each of its networks still takes requests, and each fails
// at once (from the event loop) with THttpEnd::Failed and the text "网络模块不可用：<why>"
// ("网络模块不可用：找不到模块文件 …/lib/velmora/modules/velmora-network.so"), which the callers show
// as any other transport failure.
class THttpNetworkModule {
public:
    explicit THttpNetworkModule(const QString &path);

    // A new network. REQUIRES: a QCoreApplication exists; used from its thread only.
    std::unique_ptr<THttpNetwork> NewNetwork();
    // Why the module could not be loaded; empty when it was.
    const QString &Error() const { return m_module.Error(); }

private:
    TPrivateModule m_module;
    TNewHttpNetwork m_newNetwork;
};

// A new network of the module beside this program (PrivateModulePath), which the first call of
// the process loads.
std::unique_ptr<THttpNetwork> NewHttpNetwork();
