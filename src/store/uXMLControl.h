// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <utility>

class TListDocument;

// Which of record Index's two last prices, and of an option row's two limit bases, a write
// covers.
struct TPriceWrite {
    int Index = 0;
    bool WarrantPrice = true; // ZXQZJG
    bool StockPrice = true;   // ZXGPJG
    bool WarrantBase = false; // HYQJSJ, the contract's previous settlement
    bool StockBase = false;   // BDQSPJ, the fund's previous close
};

inline constexpr auto ListFileName = "QZ_Info.XML";

// Where the store's messages ("读取失败：<path>（<why>）", ...) go: a message box in the window,
// standard error in the command-line tool, a recorder in tests. Without a handler they go to
// standard error.
using TStoreMessageHandler = std::function<void(const QString &message)>;
void SetStoreMessageHandler(TStoreMessageHandler handler);

// The folder of the list file: $XDG_DATA_HOME/velmora (~/.local/share/velmora), created if missing.
QString GetWindowsDir();
// GetWindowsDir() + "/QZ_Info.XML".
QString DefaultListFilePath();

// The warrant store: a table of up to 60 warrants mirrored into the list file. The file is never
// held open: every operation parses it afresh, applies its changes and replaces it atomically
// once, so edits by another program survive except in the attributes written.
//
// Results: an operation that returns a Boolean returns true when it did its work and false when
// it did not. A list file that cannot be read (missing, unreadable, not well-formed) shows the
// operation's message once ("读取失败：<path>（<why>）" for a read, with the reason the list file
// was refused, "保存失败：<path>" for a write), writes
// nothing, never re-creates the file, and gives false. A list file that cannot be replaced
// (read-only, disk full, a rewrite over the 1 MiB the store reads) throws EListFileError and
// stays as it was before the operation.
class TLocalSetInfo {
public:
    // Finds the list file at `fileName`, writing the default file when none exists.
    // Throws when the default file cannot be written.
    explicit TLocalSetInfo(const QString &fileName = DefaultListFilePath());
    virtual ~TLocalSetInfo();

    TLocalSetInfo(const TLocalSetInfo &) = delete;
    TLocalSetInfo &operator=(const TLocalSetInfo &) = delete;

    QString FileName() const { return m_fileName; }

    // One attribute of `Element` in `Section`; a missing section or element is created and saved.
    // Value becomes the attribute's text, or a null QVariant when the element lacks it. A file
    // that cannot be read shows "读取失败：<path>（<why>）", leaves Value as it was and gives false.
    bool ReadValue(const QString &Section, const QString &Element, const QString &AttrName,
                   QVariant &Value);
    // Value holds a QString, an int, a double or a TDateTime wrapped by DateTimeValue(); it is
    // written in the list file's text form. A file that cannot be read shows "保存失败：<path>"
    // and gives false.
    bool WriteValue(const QString &Section, const QString &Element, const QString &AttrName,
                    const QVariant &Value);
    // Several attributes of one element in one rewrite of the file; false as for WriteValue.
    bool WriteValues(const QString &Section, const QString &Element,
                     const QList<std::pair<QString, QVariant>> &Values);

    // Writes the default list file (15 built-in warrants), replacing any file there. Throws on failure.
    bool CreateDefaultFile(const QString &FileName);

    // Fills Count and Stocks from the file and gives true. "StockCount" is clamped to 0..60. A
    // file that cannot be read shows "读取失败：<path>（<why>）", sets Count to 0 and gives false. A
    // warrant element lacking one of its four texts or its type throws EConvertError after the
    // records before it, its message naming the file, the element and the attribute (see
    // ReadStock).
    bool LoadAll();
    // Appends a copy of Stock and writes it with the new count. Refuses a 61st warrant (false,
    // nothing changed). When the file cannot be read (false) or replaced (throws), the table,
    // Count included, is left as it was, so that a retry adds the warrant once.
    bool AddStock(const TStockInfo &Stock);
    // Appends copies of every record of Added and writes them with the new count in one
    // rewrite. Refuses the lot when they would not all fit in 60 (false, nothing changed). When
    // the file cannot be read (false) or replaced (throws), the table is left as it was.
    bool AddStocks(const QList<TStockInfo> &Added);
    // The indexes of the records in use whose exercise date lies before `today`, rising.
    QList<int> ExpiredStocks(const QDate &today) const;
    // Removes the records at Indexes (each in use) and writes the list that is left in one
    // rewrite, as SaveAllStocks. False, the table left as it was, when an index is not in use or
    // the file cannot be read; the table is left as it was when the file cannot be replaced
    // (throws) too.
    bool RemoveStocks(const QList<int> &Indexes);
    // Removes record Index from the table only; the caller writes the file with SaveAllStocks.
    // REQUIRES: 0 <= Index < Count. An index outside the table, or an empty table, changes
    // nothing and gives false.
    bool RemoveStock(int Index);
    // Writes record Index but its two prices, and the count. REQUIRES: 0 <= Index < Count.
    // An index outside the table writes nothing and gives false; so does a file that cannot be
    // read, after its message.
    bool SaveStock(int Index);
    // Writes record Index with its two prices, and the count, in one rewrite: a price changed by
    // hand is kept. Otherwise as SaveStock.
    bool SaveStockWithPrices(int Index);
    // Writes the Count records in use as Stock1..StockN, and the count. False, after its
    // message, when the file cannot be read; the table is not touched either way.
    bool SaveAllStocks();
    // Writes the two last prices of record Index in one rewrite. REQUIRES: 0 <= Index < Count.
    // An index outside the table writes nothing and gives false; so does a file that cannot be
    // read, after its message.
    bool SavePrices(int Index);
    // Writes the chosen last prices and limit bases of every record in Writes in one rewrite (the
    // quote refresh's group commit: only what arrived; a base only where the record has one): a
    // kill leaves every one of them with its old or its new values, those of a warrant together.
    // A value not chosen keeps the text the file holds. False, writing nothing, when an index lies outside the table or the file
    // cannot be read (after its message).
    bool SavePrices(const QList<TPriceWrite> &Writes);

    // "wfxll" as a number; 0 when it is absent, not a number, or the file cannot be read.
    double GetRiskFreeRate();
    // Writes "wfxll"; a file that cannot be read shows "保存失败：<path>" and nothing is written.
    void SetRiskFreeRate(double Rate);

    TStockTable Stocks{};
    int Count = 0;

private:
    friend class TTableSnapshot; // puts CurrentIndex back with the records

    // One store operation's writes: parses the file once, lets `change` set its attributes and
    // replaces the file once. A file that cannot be read shows "保存失败：<path>", nothing is
    // written and the result is false; a file that cannot be replaced throws EListFileError and
    // stays as it was.
    bool Rewrite(const std::function<void(TListDocument &)> &change);
    // SaveStock, with the two prices when `withPrices`.
    bool WriteStockAt(int Index, bool withPrices);

    QString m_fileName;
    int CurrentIndex = 0;
};

// Wraps a date-time so that WriteValue writes it as a date text, not a number.
QVariant DateTimeValue(TDateTime value);

// The one store of the application, created and freed by the main window.
extern TLocalSetInfo *LocalSetInfo;
