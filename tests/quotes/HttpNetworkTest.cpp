// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinters.h"
#include "calc/PrivateModule.h"
#include "quotes/HttpNetwork.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A network module that cannot be loaded: each request fails from the event loop with the
// loader's reason, never at once and never by a crash.
struct UnloadableRow {
    const char *name;
    QString (*path)(const QTemporaryDir &dir);
    const char *errorStart; // of the module's error, after the file's name
};

class UnloadableNetworkModuleTest : public ::testing::TestWithParam<UnloadableRow> {
protected:
    QTemporaryDir m_dir;
};

TEST_P(UnloadableNetworkModuleTest, failsEachRequestWithTheReason) {
    const QString path = GetParam().path(m_dir);
    THttpNetworkModule module(path);
    EXPECT_TRUE(module.Error().startsWith(QString::fromUtf8(GetParam().errorStart).arg(path))) << module.Error().toStdString();

    const std::unique_ptr<THttpNetwork> network = module.NewNetwork();
    const std::unique_ptr<THttpFetch> fetch = network->Get(THttpRequest{.Url = QUrl(QStringLiteral("http://127.0.0.1:8765/")), .Headers = {}, .Limits = {}});
    bool ended = false;
    fetch->WhenEnded([&ended] { ended = true; });
    EXPECT_FALSE(ended); // from the event loop, as a request that was sent
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(ended);

    ASSERT_TRUE(fetch->Ended());
    const THttpAnswer answer = fetch->Answer();
    EXPECT_EQ(answer.End, THttpEnd::Failed);
    EXPECT_FALSE(answer.Status);
    EXPECT_EQ(answer.ErrorText, QStringLiteral("网络模块不可用：") + module.Error());
}

INSTANTIATE_TEST_SUITE_P(
    Modules, UnloadableNetworkModuleTest,
    ::testing::Values(
        UnloadableRow{"Missing",
                      [](const QTemporaryDir &dir) { return dir.filePath(QStringLiteral("velmora-network.so")); },
                      "找不到模块文件 %1"},
        UnloadableRow{"NoLibrary",
                      [](const QTemporaryDir &dir) {
                          const QString path = dir.filePath(QStringLiteral("velmora-network.so"));
                          QFile file(path);
                          if (file.open(QIODevice::WriteOnly))
                              file.write("not a shared object\n");
                          return path;
                      },
                      "无法加载模块 %1（"},
        // Another module of ours, which lacks the network's function.
        UnloadableRow{"WithoutTheFunction",
                      [](const QTemporaryDir &) { return PrivateModulePath(QStringLiteral("velmora-option-model")); },
                      "模块 %1 缺少函数 velmora_new_http_network"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UnloadableNetworkModule, dropsTheCallOfARequestDestroyedBeforeItEnds) {
    THttpNetworkModule module(QStringLiteral("/nonexistent/velmora-network.so"));
    const std::unique_ptr<THttpNetwork> network = module.NewNetwork();
    bool ended = false;
    network->Get(THttpRequest{})->WhenEnded([&ended] { ended = true; });
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(ended);
}

TEST(NetworkModule, isFoundBesideTheProgram) {
    EXPECT_EQ(THttpNetworkModule(PrivateModulePath(QString::fromLatin1(NetworkModuleName))).Error(), QString());
}

} // namespace
