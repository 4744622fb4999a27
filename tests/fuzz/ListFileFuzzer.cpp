// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to TLocalSetInfo::LoadAll as the list file. A file that cannot be read
// gives false and no warrants, a warrant element that cannot be read throws EConvertError, and a
// save that cannot be written (a name GB2312 cannot write, content past the 1 MiB the store
// reads) throws EListFileError; nothing else may happen. A file that loads
// is then saved with SaveAllStocks and loaded again: the save must lose nothing the list file
// keeps (numbers to 15 significant digits, dates to the second).

#include "common/ConvertError.h"
#include "FuzzCheck.h"
#include "store/ListFileError.h"
#include "common/NumberText.h"
#include "store/uXMLControl.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// A private folder for the list file, in memory where the machine offers one; removed when
// the run ends.
std::unique_ptr<QTemporaryDir> ListFolder;
QString ListPath;

QString TemporaryBase() {
    if (!qEnvironmentVariableIsEmpty("TMPDIR"))
        return QDir::tempPath();
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

void WriteFile(const QString &path, const uint8_t *data, size_t size) {
    QFile file(path);
    FuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the list file can be written");
    FuzzCheck(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size),
              "the list file is written whole");
}

bool SameNumber(double saved, double reloaded) {
    const QString text = FloatToStr(saved);
    return text == FloatToStr(reloaded) || IsWrittenBeyondDoubleRange(text);
}

// Whether a warrant reloaded after its save is the one saved, to the list file's precision.
bool SameStock(const TStockInfo &a, const TStockInfo &b) {
    constexpr double OneSecond = 1.0 / (24 * 60 * 60);
    return a.QZCode == b.QZCode && a.QZName == b.QZName && a.GPCode == b.GPCode &&
           a.GPName == b.GPName && a.QZLX == b.QZLX && SameNumber(a.XQJG, b.XQJG) &&
           std::abs(a.XQRQ - b.XQRQ) < OneSecond && SameNumber(a.XQBL, b.XQBL) &&
           SameNumber(a.JGBDL, b.JGBDL) && SameNumber(a.ZXQZJG, b.ZXQZJG) &&
           SameNumber(a.ZXGPJG, b.ZXGPJG) && SameNumber(a.CBJ, b.CBJ) && a.SFLX == b.SFLX &&
           a.PriceValid == b.PriceValid;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    SetStoreMessageHandler([](const QString &) {}); // "读取失败：<path>" is an expected outcome
    ListFolder = std::make_unique<QTemporaryDir>(TemporaryBase() + QStringLiteral("/velmora-fuzz-XXXXXX"));
    FuzzCheck(ListFolder->isValid(), "a temporary folder can be made");
    ListPath = ListFolder->filePath(QString::fromLatin1(ListFileName));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    WriteFile(ListPath, data, size);
    TLocalSetInfo store(ListPath);
    try {
        if (!store.LoadAll()) {
            FuzzCheck(store.Count == 0, "a list file that cannot be read gives no warrants");
            return 0;
        }
        FuzzCheck(store.Count >= 0 && store.Count <= MaxStocks, "the count lies in 0..60");
        FuzzCheck(store.SaveAllStocks(), "a list file that loaded can be saved");
    } catch (const EConvertError &) {
        return 0;
    } catch (const EListFileError &) {
        return 0;
    }

    TLocalSetInfo reloaded(ListPath);
    bool loadedAgain = false;
    try {
        loadedAgain = reloaded.LoadAll();
    } catch (const EConvertError &) {
    }
    FuzzCheck(loadedAgain, "the saved list file loads");
    FuzzCheck(reloaded.Count == store.Count, "the saved list file keeps the count");
    for (int i = 0; i < store.Count; ++i)
        FuzzCheck(SameStock(store.Stocks[i], reloaded.Stocks[i]), "the saved list file keeps each warrant");
    return 0;
}
