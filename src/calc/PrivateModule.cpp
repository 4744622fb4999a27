// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/PrivateModule.h"

#include <QDir>
#include <QFileInfo>

QString PrivateModulePath(const QString &name) {
    // Empty once the running program's file was replaced or removed (an upgrade while it runs):
    // a module of another build must not be loaded into it.
    const QString bin = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (bin.isEmpty())
        return {};
    return QDir::cleanPath(bin + QStringLiteral("/../lib/velmora/modules/") + name + QStringLiteral(".so"));
}

TPrivateModule::TPrivateModule(const QString &path) : m_library(path) {
    if (path.isEmpty())
        m_error = QStringLiteral("程序文件已被替换或删除（升级？），请重新启动 Velmora");
    else if (!QFileInfo::exists(path))
        m_error = QStringLiteral("找不到模块文件 %1").arg(QDir::toNativeSeparators(path));
    else if (!m_library.load())
        m_error = QStringLiteral("无法加载模块 %1（%2）")
                      .arg(QDir::toNativeSeparators(path), m_library.errorString());
}

QFunctionPointer TPrivateModule::ResolveAddress(const char *symbol) {
    if (!m_library.isLoaded())
        return nullptr;
    const QFunctionPointer address = m_library.resolve(symbol);
    if (!address && m_error.isEmpty())
        m_error = QStringLiteral("模块 %1 缺少函数 %2")
                      .arg(QDir::toNativeSeparators(m_library.fileName()), QString::fromLatin1(symbol));
    return address;
}
