// Feeds arbitrary bytes to TLocalSetInfo::LoadAll as the list file. A file that cannot be read
// gives false, a warrant element that cannot be read throws EConvertError and a name the save
// cannot write throws EListFileError; anything else must load. When LoadAll rewrote the file (it
// adds the elements it looked up and did not find), loading the rewritten file must give the
// same warrants: a rewrite loses nothing.

#include "ConvertError.h"
#include "FuzzCheck.h"
#include "ListFileError.h"
#include "uXMLControl.h"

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

QByteArray ReadFile(const QString &path) {
    QFile file(path);
    FuzzCheck(file.open(QIODevice::ReadOnly), "the list file can be read back");
    return file.readAll();
}

// Whether two loads read the same warrant. An exercise date that is absent or unreadable is a
// year from the moment of each load, which moves between them.
bool SameStock(const TStockInfo &a, const TStockInfo &b) {
    constexpr double OneMinute = 1.0 / (24 * 60);
    return a.QZCode == b.QZCode && a.QZName == b.QZName && a.GPCode == b.GPCode &&
           a.GPName == b.GPName && a.QZLX == b.QZLX && a.XQJG == b.XQJG &&
           std::abs(a.XQRQ - b.XQRQ) < OneMinute && a.XQBL == b.XQBL && a.JGBDL == b.JGBDL &&
           a.ZXQZJG == b.ZXQZJG && a.ZXGPJG == b.ZXGPJG && a.CBJ == b.CBJ && a.SFLX == b.SFLX &&
           a.PriceValid == b.PriceValid && a.RecState == b.RecState;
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
    bool loaded = false;
    try {
        loaded = store.LoadAll();
    } catch (const EConvertError &) {
        return 0;
    } catch (const EListFileError &) {
        return 0;
    }
    FuzzCheck(loaded || store.Count == 0, "a list file that cannot be read gives no warrants");
    FuzzCheck(store.Count >= 0 && store.Count <= MaxStocks, "the count lies in 0..60");
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!loaded || ReadFile(ListPath) == input)
        return 0;

    TLocalSetInfo reloaded(ListPath);
    bool loadedAgain = false;
    try {
        loadedAgain = reloaded.LoadAll();
    } catch (const EConvertError &) {
    }
    FuzzCheck(loadedAgain, "the rewritten list file loads");
    FuzzCheck(reloaded.Count == store.Count, "the rewritten list file keeps the count");
    for (int i = 0; i < store.Count; ++i)
        FuzzCheck(SameStock(store.Stocks[i], reloaded.Stocks[i]), "the rewritten list file keeps each warrant");
    return 0;
}
