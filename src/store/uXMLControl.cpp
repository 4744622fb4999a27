// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uXMLControl.h"

#include "common/ConvertError.h"
#include "store/DefaultListFile.h"
#include "store/ListDocument.h"
#include "store/ListFileError.h"
#include "store/ListFileLock.h"
#include "store/ListFileWriter.h"
#include "store/PreviousClose.h"
#include "store/StockElement.h"
#include "common/NumberText.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

TLocalSetInfo *LocalSetInfo = nullptr;

namespace {

constexpr auto StockInfoSection = "StockInfo";
constexpr auto PubInfoElement = "PubInfo";

TStoreMessageHandler &MessageHandler() {
    static TStoreMessageHandler handler;
    return handler;
}

void ShowStoreMessage(const QString &message) {
    if (const TStoreMessageHandler &handler = MessageHandler()) {
        handler(message);
        return;
    }
    std::fputs((message + u'\n').toUtf8().constData(), stderr);
}

// "读取失败：<path>（<why>）" and "保存失败：<path>（<why>）", the reason as the write failures
// give theirs.
QString ReadFailedMessage(const QString &path, const TListDocument &document) {
    return QStringLiteral("读取失败：%1（%2）").arg(path, document.Failure());
}
QString SaveFailedMessage(const QString &path, const TListDocument &document) {
    return QStringLiteral("保存失败：%1（%2）").arg(path, document.Failure());
}
QString BusyMessage(const QString &path) {
    return QStringLiteral("列表文件正被其他程序使用：%1").arg(path);
}

// A date-time for WriteValue, told apart from a plain double.
struct TDateTimeValue {
    TDateTime value;
};

// The list file's text form of a value passed to WriteValue.
QString ValueText(const QVariant &value) {
    if (value.metaType() == QMetaType::fromType<TDateTimeValue>())
        return DateTimeToStr(value.value<TDateTimeValue>().value);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(value.toDouble());
    default:
        return value.toString();
    }
}

void WriteStockCount(TListDocument &document, int count) {
    document.SetAttribute(document.Element(StockInfoSection, PubInfoElement), "StockCount",
                          QString::number(count));
}

} // namespace

void SetStoreMessageHandler(TStoreMessageHandler handler) { MessageHandler() = std::move(handler); }

QString GetWindowsDir() {
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/velmora");
    QDir().mkpath(dir);
    return dir;
}

QString DefaultListFilePath() {
    return GetWindowsDir() + u'/' + QString::fromLatin1(ListFileName);
}

QVariant DateTimeValue(TDateTime value) { return QVariant::fromValue(TDateTimeValue{value}); }

TLocalSetInfo::TLocalSetInfo(const QString &fileName, std::chrono::milliseconds lockWait)
    : m_fileName(QFileInfo(fileName).absoluteFilePath()), m_lockWait(lockWait) {
    const TListFileLock lock(m_fileName, m_lockWait);
    if (lock.TimedOut()) {
        // The saving file left there may be the holder's save under way; the next save clears it.
        if (!QFileInfo::exists(m_fileName))
            throw EListFileError(BusyMessage(m_fileName));
        return;
    }
    RemoveInterruptedSave(m_fileName);
    if (!QFileInfo::exists(m_fileName))
        CreateDefaultFile(m_fileName);
}

TLocalSetInfo::~TLocalSetInfo() = default;

bool TLocalSetInfo::CreateDefaultFile(const QString &FileName) {
    WriteFileAtomically(FileName, DefaultListFileBytes());
    return true;
}

bool TLocalSetInfo::Locked(const std::function<bool()> &operation) {
    const TListFileLock lock(m_fileName, m_lockWait);
    if (lock.TimedOut()) {
        ShowStoreMessage(BusyMessage(m_fileName));
        return false;
    }
    return operation();
}

void TLocalSetInfo::ShowChangedElsewhere() const {
    ShowStoreMessage(QStringLiteral("列表已被其他程序修改：%1").arg(m_fileName));
}

bool TLocalSetInfo::Rewrite(const std::function<void(TListDocument &)> &change) {
    return Locked([&] {
        TListDocument document;
        if (!document.Load(m_fileName)) {
            ShowStoreMessage(SaveFailedMessage(m_fileName, document));
            return false;
        }
        change(document);
        document.Save(m_fileName);
        return true;
    });
}

bool TLocalSetInfo::ChangeRows(
    const std::function<bool(TListDocument &, const TStockTable &Fresh, int FreshCount)> &change,
    bool adopt) {
    return Locked([&] {
        TListDocument document;
        if (!document.Load(m_fileName)) {
            ShowStoreMessage(SaveFailedMessage(m_fileName, document));
            return false;
        }
        TStockTable table;
        const int freshCount = ReadTable(document, table);
        if (!change(document, table, freshCount))
            return false;
        if (!adopt) {
            document.Save(m_fileName);
            return true;
        }
        const int count = ReadTable(document, table); // as written, read before the write
        document.Save(m_fileName);
        KeepPriceMarks(table, count);
        Adopt(table, count);
        return true;
    });
}

int TLocalSetInfo::ReadTable(TListDocument &Document, TStockTable &Table) const {
    const int count = StockCountOf(Document);
    ReadRows(Document, Table, count);
    return count;
}

int TLocalSetInfo::StockCountOf(TListDocument &Document) {
    const pugi::xml_node section = Document.Child(Document.Root(), StockInfoSection);
    const std::optional<QString> countText =
        TListDocument::Attribute(Document.Child(section, PubInfoElement), "StockCount");
    return std::clamp(countText ? TryStrToInt(*countText).value_or(0) : 0, 0, MaxStocks);
}

void TLocalSetInfo::ReadRows(TListDocument &Document, TStockTable &Table, int count) const {
    std::optional<TDateTime> yearFromNow;
    const auto aYearFromNow = [&yearFromNow] {
        if (!yearFromNow)
            yearFromNow = Now() + 365;
        return *yearFromNow;
    };
    const pugi::xml_node section = Document.Child(Document.Root(), StockInfoSection);
    const std::array<pugi::xml_node, MaxStocks> elements = FindStockElements(section, count);
    for (int i = 0; i < count; ++i) {
        const pugi::xml_node element =
            elements[i] ? elements[i] : Document.Child(section, StockElementName(i + 1).c_str());
        ReadStock(element, m_fileName, Table[i], aYearFromNow);
    }
}

void TLocalSetInfo::KeepPriceMarks(TStockTable &Table, int count) const {
    std::array<bool, MaxStocks> taken{};
    for (int row = 0; row < count; ++row)
        for (int i = 0; i < Count; ++i)
            if (!taken[i] && CodesOf(Stocks[i]) == CodesOf(Table[row])) {
                taken[i] = true;
                Table[row].PriceValid = Stocks[i].PriceValid;
                break;
            }
}

void TLocalSetInfo::Adopt(const TStockTable &Table, int count) {
    Count = count;
    for (int i = 0; i < MaxStocks; ++i) {
        if (i >= count)
            Stocks[i] = TStockInfo{};
        else if (&Table != &Stocks) // LoadAll reads into Stocks itself
            Stocks[i] = Table[i];
        m_rowCodes[i] = CodesOf(Stocks[i]);
    }
}

bool TLocalSetInfo::ReadValue(const QString &Section, const QString &Element,
                              const QString &AttrName, QVariant &Value) {
    return Locked([&] {
        TListDocument document;
        if (!document.Load(m_fileName)) {
            ShowStoreMessage(ReadFailedMessage(m_fileName, document));
            return false;
        }
        const pugi::xml_node element =
            document.Element(Section.toUtf8().constData(), Element.toUtf8().constData());
        const std::optional<QString> text =
            TListDocument::Attribute(element, AttrName.toUtf8().constData());
        Value = text ? QVariant(*text) : QVariant();
        if (document.Changed())
            document.Save(m_fileName);
        return true;
    });
}

bool TLocalSetInfo::WriteValue(const QString &Section, const QString &Element,
                               const QString &AttrName, const QVariant &Value) {
    return WriteValues(Section, Element, {{AttrName, Value}});
}

bool TLocalSetInfo::WriteValues(const QString &Section, const QString &Element,
                                const QList<std::pair<QString, QVariant>> &Values) {
    return Rewrite([&](TListDocument &document) {
        const pugi::xml_node element =
            document.Element(Section.toUtf8().constData(), Element.toUtf8().constData());
        for (const auto &[name, value] : Values)
            document.SetAttribute(element, name.toUtf8().constData(), ValueText(value));
    });
}

bool TLocalSetInfo::LoadAll() {
    return Locked([&] {
        TListDocument document;
        if (!document.Load(m_fileName)) {
            ShowStoreMessage(ReadFailedMessage(m_fileName, document));
            Count = 0;
            return false;
        }
        Count = StockCountOf(document);
        try {
            ReadRows(document, Stocks, Count);
        } catch (const EConvertError &) {
            // An element created for the failing read is saved before the error goes on.
            if (document.Changed())
                document.Save(m_fileName);
            throw;
        }
        if (document.Changed())
            document.Save(m_fileName);
        Adopt(Stocks, Count);
        return true;
    });
}

bool TLocalSetInfo::AddStock(const TStockInfo &Stock) {
    return AddStocks(QList<TStockInfo>{Stock});
}

bool TLocalSetInfo::AddStocks(const QList<TStockInfo> &Added) {
    // Appended after the rows the file holds now, which another program may have added to.
    const bool written = ChangeRows([&](TListDocument &document, const TStockTable &, int freshCount) {
        if (Added.size() > MaxStocks - freshCount) {
            if (freshCount != Count) // the caller's own check saw room
                ShowChangedElsewhere();
            return false;
        }
        int count = freshCount;
        for (TStockInfo stock : Added) {
            stock.RecState = 0;
            ++count;
            WriteStock(document, document.Element(StockInfoSection, StockElementName(count).c_str()),
                       stock, true);
        }
        WriteStockCount(document, count);
        return true;
    });
    if (written) {
        for (int i = Count - int(Added.size()); i < Count; ++i)
            Stocks[i].RecState = 0; // added
        CurrentIndex = Count;
    }
    return written;
}

QList<int> TLocalSetInfo::ExpiredStocks(const QDate &today) const {
    // Compared as day numbers, the whole part of the date-time value, as the list file's dates
    // are read; a value that is no number never expires.
    const double todayNumber = double(QDate(1899, 12, 30).daysTo(today));
    QList<int> expired;
    for (int i = 0; i < Count; ++i)
        if (std::trunc(Stocks[i].XQRQ) < todayNumber)
            expired << i;
    return expired;
}

bool TLocalSetInfo::RemoveStocks(const QList<int> &Indexes) {
    QList<int> sorted = Indexes;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (!sorted.isEmpty() && (sorted.front() < 0 || sorted.back() >= Count))
        return false;
    return ChangeRows([&](TListDocument &document, const TStockTable &fresh, int freshCount) {
        std::array<bool, MaxStocks> removed{};
        for (const int index : sorted) {
            const TWarrantCodes chosen = CodesOf(Stocks[index]);
            const auto holds = [&](int row) { return !removed[row] && CodesOf(fresh[row]) == chosen; };
            int row = index < freshCount && holds(index) ? index : 0;
            while (row < freshCount && !holds(row))
                ++row;
            if (row < freshCount)
                removed[row] = true;
        }
        // The rows before the first removed one stay as the file holds them.
        int kept = 0;
        while (kept < freshCount && !removed[kept])
            ++kept;
        for (int row = kept; row < freshCount; ++row) {
            if (removed[row])
                continue;
            ++kept;
            WriteStock(document, document.Element(StockInfoSection, StockElementName(kept).c_str()),
                       fresh[row], true);
        }
        WriteStockCount(document, kept);
        return true;
    });
}

bool TLocalSetInfo::RemoveStock(int Index) {
    if (Index < 0 || Index >= MaxStocks || Count <= 0)
        return false; // outside the table: nothing to move
    --Count;
    for (int i = Index; i < MaxStocks - 1; ++i)
        Stocks[i] = Stocks[i + 1];
    CurrentIndex = Index;
    return true;
}

bool TLocalSetInfo::SaveStock(int Index) {
    return WriteStockAt(Index, false);
}

bool TLocalSetInfo::SaveStockWithPrices(int Index) {
    return WriteStockAt(Index, true);
}

bool TLocalSetInfo::WriteStockAt(int Index, bool withPrices) {
    if (Index < 0 || Index >= MaxStocks)
        return false;
    TStockInfo changed = Stocks[Index];
    changed.RecState = 1;
    const bool written = ChangeRows([&](TListDocument &document, const TStockTable &fresh, int freshCount) {
        // The user chose the warrant this table held there; another program may have put
        // another one in its place.
        if (Index >= freshCount || CodesOf(fresh[Index]) != m_rowCodes[Index]) {
            ShowChangedElsewhere();
            return false;
        }
        WriteStock(document, document.Element(StockInfoSection, StockElementName(Index + 1).c_str()),
                   changed, withPrices);
        return true;
    });
    if (written) {
        // The record stays as its caller made it: prices typed but not written show until the
        // next read.
        Stocks[Index] = changed;
        CurrentIndex = Index;
    }
    return written;
}

bool TLocalSetInfo::SaveAllStocks() {
    const bool written = Rewrite([&](TListDocument &document) {
        for (int i = 0; i < Count; ++i)
            WriteStock(document, document.Element(StockInfoSection, StockElementName(i + 1).c_str()),
                       Stocks[i], true);
        WriteStockCount(document, Count);
    });
    if (written)
        for (int i = 0; i < MaxStocks; ++i)
            m_rowCodes[i] = i < Count ? CodesOf(Stocks[i]) : TWarrantCodes{};
    return written;
}

bool TLocalSetInfo::SavePrices(int Index) {
    if (Index < 0 || Index >= MaxStocks)
        return false;
    return SavePrices(QList<TPriceWrite>{{Index, Stocks[Index].QZCode, Stocks[Index].GPCode}});
}

bool TLocalSetInfo::SavePrices(const QList<TPriceWrite> &Writes, int *Dropped) {
    for (const TPriceWrite &write : Writes)
        if (write.Index < 0 || write.Index >= MaxStocks)
            return false;
    int dropped = 0;
    const bool written = ChangeRows([&](TListDocument &document, const TStockTable &fresh, int freshCount) {
        const pugi::xml_node section = document.Child(document.Root(), StockInfoSection);
        const std::array<pugi::xml_node, MaxStocks> elements = FindStockElements(section, freshCount);
        for (const TPriceWrite &write : Writes) {
            const TStockInfo &stock = Stocks[write.Index];
            const TWarrantCodes asked{write.QZCode, write.GPCode};
            bool listed = false;
            for (int row = 0; row < freshCount; ++row) {
                if (CodesOf(fresh[row]) != asked)
                    continue;
                listed = true;
                const pugi::xml_node element = elements[row];
                if (write.WarrantPrice)
                    document.SetAttribute(element, "ZXQZJG", FloatToStr(stock.ZXQZJG));
                if (write.StockPrice)
                    document.SetAttribute(element, "ZXGPJG", FloatToStr(stock.ZXGPJG));
                if (write.WarrantBase && stock.HYQJSJ)
                    document.SetAttribute(element, "HYQJSJ", FloatToStr(*stock.HYQJSJ));
                if (write.StockBase && stock.BDQSPJ)
                    document.SetAttribute(element, "BDQSPJ", FloatToStr(*stock.BDQSPJ));
                if (write.PreviousClose && stock.ZRSPJ && KeepsPreviousClose(fresh[row]))
                    document.SetAttribute(element, "ZRSPJ", FloatToStr(*stock.ZRSPJ));
            }
            dropped += !listed;
        }
        return true;
    }, false);
    if (written && Dropped)
        *Dropped = dropped;
    return written;
}

bool TLocalSetInfo::SaveVolatilities(const QList<TVolatilityWrite> &Writes, int *Dropped) {
    int dropped = 0;
    const bool written = ChangeRows([&](TListDocument &document, const TStockTable &fresh, int freshCount) {
        const pugi::xml_node section = document.Child(document.Root(), StockInfoSection);
        const std::array<pugi::xml_node, MaxStocks> elements = FindStockElements(section, freshCount);
        for (const TVolatilityWrite &write : Writes) {
            const TWarrantCodes asked{write.QZCode, write.GPCode};
            bool listed = false;
            for (int row = 0; row < freshCount; ++row)
                if (CodesOf(fresh[row]) == asked) {
                    listed = true;
                    document.SetAttribute(elements[row], "JGBDL", FloatToStr(write.JGBDL));
                }
            dropped += !listed;
        }
        return true;
    });
    if (written && Dropped)
        *Dropped = dropped;
    return written;
}

double TLocalSetInfo::GetRiskFreeRate() {
    QVariant value = 0;
    ReadValue(QString::fromLatin1(StockInfoSection), QString::fromLatin1(PubInfoElement),
              QStringLiteral("wfxll"), value);
    if (value.typeId() != QMetaType::QString) // null when absent, 0 when the read failed
        return 0;
    return TryStrToFloat(value.toString()).value_or(0);
}

void TLocalSetInfo::SetRiskFreeRate(double Rate) {
    Rewrite([&](TListDocument &document) {
        document.SetAttribute(document.Element(StockInfoSection, PubInfoElement), "wfxll",
                              FloatToStr(Rate));
    });
}
