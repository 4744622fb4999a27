// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uXMLControl.h"

#include "common/ConvertError.h"
#include "store/DefaultListFile.h"
#include "store/ListDocument.h"
#include "store/StockElement.h"
#include "store/TableSnapshot.h"
#include "store/ListFileWriter.h"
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

TLocalSetInfo::TLocalSetInfo(const QString &fileName)
    : m_fileName(QFileInfo(fileName).absoluteFilePath()) {
    RemoveInterruptedSave(m_fileName);
    if (!QFileInfo::exists(m_fileName))
        CreateDefaultFile(m_fileName);
}

TLocalSetInfo::~TLocalSetInfo() = default;

bool TLocalSetInfo::CreateDefaultFile(const QString &FileName) {
    WriteFileAtomically(FileName, DefaultListFileBytes());
    return true;
}

bool TLocalSetInfo::Rewrite(const std::function<void(TListDocument &)> &change) {
    TListDocument document;
    if (!document.Load(m_fileName)) {
        ShowStoreMessage(SaveFailedMessage(m_fileName, document));
        return false;
    }
    change(document);
    document.Save(m_fileName);
    return true;
}

bool TLocalSetInfo::ReadValue(const QString &Section, const QString &Element,
                              const QString &AttrName, QVariant &Value) {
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
    TListDocument document;
    if (!document.Load(m_fileName)) {
        ShowStoreMessage(ReadFailedMessage(m_fileName, document));
        Count = 0;
        return false;
    }
    const pugi::xml_node section =
        document.Child(document.Root(), StockInfoSection);
    const std::optional<QString> countText =
        TListDocument::Attribute(document.Child(section, PubInfoElement), "StockCount");
    const int count = countText ? TryStrToInt(*countText).value_or(0) : 0;
    Count = std::clamp(count, 0, MaxStocks);

    std::optional<TDateTime> yearFromNow;
    const auto aYearFromNow = [&yearFromNow] {
        if (!yearFromNow)
            yearFromNow = Now() + 365;
        return *yearFromNow;
    };
    const std::array<pugi::xml_node, MaxStocks> elements = FindStockElements(section, Count);
    try {
        for (int i = 0; i < Count; ++i) {
            const pugi::xml_node element =
                elements[i] ? elements[i] : document.Child(section, StockElementName(i + 1).c_str());
            ReadStock(element, m_fileName, Stocks[i], aYearFromNow);
        }
    } catch (const EConvertError &) {
        // An element created for the failing read is saved before the error goes on.
        if (document.Changed())
            document.Save(m_fileName);
        throw;
    }
    if (document.Changed())
        document.Save(m_fileName);
    return true;
}

bool TLocalSetInfo::AddStock(const TStockInfo &Stock) {
    return AddStocks(QList<TStockInfo>{Stock});
}

bool TLocalSetInfo::AddStocks(const QList<TStockInfo> &Added) {
    if (Added.size() > MaxStocks - Count)
        return false;
    // When nothing was written the table goes back as it was: a table that kept the warrants
    // would write them, or a gap before the next one, with a later operation, and a retry would
    // add them twice.
    TTableSnapshot before(*this);
    const int countBefore = Count;
    for (const TStockInfo &stock : Added) {
        Stocks[Count] = stock;
        Stocks[Count].RecState = 0;
        ++Count;
    }
    const bool written = Rewrite([&](TListDocument &document) {
        for (int i = countBefore; i < Count; ++i)
            WriteStock(document, document.Element(StockInfoSection, StockElementName(i + 1).c_str()),
                       Stocks[i], true);
        WriteStockCount(document, Count);
    });
    if (written) {
        before.Keep();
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
    TTableSnapshot before(*this);
    for (auto index = sorted.crbegin(); index != sorted.crend(); ++index)
        RemoveStock(*index);
    const bool written = SaveAllStocks();
    if (written)
        before.Keep();
    return written;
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
    CurrentIndex = Index;
    Stocks[Index].RecState = 1;
    return Rewrite([&](TListDocument &document) {
        WriteStock(document, document.Element(StockInfoSection, StockElementName(Index + 1).c_str()),
                   Stocks[Index], withPrices);
        WriteStockCount(document, Count);
    });
}

bool TLocalSetInfo::SaveAllStocks() {
    return Rewrite([&](TListDocument &document) {
        for (int i = 0; i < Count; ++i)
            WriteStock(document, document.Element(StockInfoSection, StockElementName(i + 1).c_str()),
                       Stocks[i], true);
        WriteStockCount(document, Count);
    });
}

bool TLocalSetInfo::SavePrices(int Index) {
    return SavePrices(QList<TPriceWrite>{{Index}});
}

bool TLocalSetInfo::SavePrices(const QList<TPriceWrite> &Writes) {
    for (const TPriceWrite &write : Writes)
        if (write.Index < 0 || write.Index >= MaxStocks)
            return false;
    return Rewrite([&](TListDocument &document) {
        for (const TPriceWrite &write : Writes) {
            const TStockInfo &stock = Stocks[write.Index];
            const pugi::xml_node element =
                document.Element(StockInfoSection, StockElementName(write.Index + 1).c_str());
            if (write.WarrantPrice)
                document.SetAttribute(element, "ZXQZJG", FloatToStr(stock.ZXQZJG));
            if (write.StockPrice)
                document.SetAttribute(element, "ZXGPJG", FloatToStr(stock.ZXGPJG));
            if (write.WarrantBase && stock.HYQJSJ)
                document.SetAttribute(element, "HYQJSJ", FloatToStr(*stock.HYQJSJ));
            if (write.StockBase && stock.BDQSPJ)
                document.SetAttribute(element, "BDQSPJ", FloatToStr(*stock.BDQSPJ));
        }
    });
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
