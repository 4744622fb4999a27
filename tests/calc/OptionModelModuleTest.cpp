// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/OptionModel.h"
#include "calc/OptionModelModule.h"
#include "calc/PrivateModule.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString ModulePath = PrivateModulePath(QString::fromLatin1(OptionModelModuleName));

TEST(OptionModelModuleTest, isFoundBesideTheProgramsBinFolder) {
    // Test programs run from build/bin like the programs; the module is built into build/lib/velmora/modules.
    EXPECT_EQ(ModulePath, QFileInfo(QStringLiteral(OPTION_MODEL_MODULE)).canonicalFilePath());
    EXPECT_TRUE(OptionModelError().isEmpty()) << OptionModelError().toStdString();
}

TEST(OptionModelModuleTest, namesTheFileAndTheFunctionItCannotLoad) {
    TPrivateModule absent(QStringLiteral("/nonexistent/velmora-option-model.so"));
    EXPECT_FALSE(absent.Error().isEmpty());
    EXPECT_EQ(absent.Error(), QStringLiteral("找不到模块文件 /nonexistent/velmora-option-model.so"));
    EXPECT_EQ(absent.Resolve<TOptionModelFunction>(OptionModelPriceSymbol), nullptr);

    TPrivateModule module(ModulePath);
    ASSERT_TRUE(module.Error().isEmpty()) << module.Error().toStdString();
    EXPECT_NE(module.Resolve<TOptionModelFunction>(OptionModelPriceSymbol), nullptr);
    EXPECT_NE(module.Resolve<TOptionModelFunction>(OptionModelDeltaSymbol), nullptr);
    EXPECT_TRUE(module.Error().isEmpty());
    EXPECT_EQ(module.Resolve<TOptionModelFunction>("velmora_no_such_function"), nullptr);
    EXPECT_FALSE(module.Error().isEmpty());
    EXPECT_TRUE(module.Error().contains(QStringLiteral("velmora_no_such_function")));
    EXPECT_TRUE(module.Error().contains(QFileInfo(ModulePath).fileName()));
}

TEST(OptionModelModuleTest, aProgramWhoseFileWasReplacedLoadsNoModuleAndSaysToRestart) {
    TPrivateModule orphan{QString()};
    EXPECT_EQ(orphan.Error(), QStringLiteral("程序文件已被替换或删除（升级？），请重新启动 Velmora"));
    EXPECT_EQ(orphan.Resolve<TOptionModelFunction>(OptionModelPriceSymbol), nullptr);
}

} // namespace
