// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <chrono>
#include <functional>
#include <utility>

class TListDocument;

// Which of record Index's two last prices, of an option row's two limit bases and of a held
// row's previous close a write covers, and the warrant they were asked for: they go to the rows
// of the list file that hold it, wherever those rows are when they are written.
struct TPriceWrite {
    int Index = 0;
    QString QZCode; // the warrant's code the prices were asked for
    QString GPCode; // its underlying's
    bool WarrantPrice = true; // ZXQZJG
    bool StockPrice = true;   // ZXGPJG
    bool WarrantBase = false; // HYQJSJ, the contract's previous settlement
    bool StockBase = false;   // BDQSPJ, the fund's previous close
    // ZRSPJ, the warrant's previous close: written to a row of the file the list keeps it for
    // (KeepsPreviousClose), as that row is when written.
    bool PreviousClose = false;
};

// A volatility JGBDL for the rows of the list file that hold a warrant (its two codes).
struct TVolatilityWrite {
    QString QZCode;
    QString GPCode;
    double JGBDL = 0;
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
// held open: every operation takes the list file's lock (TListFileLock), parses the file afresh,
// applies its change to the file as it is then and replaces it atomically once, so that two
// programs on one list lose nothing of each other's: a row is found by the warrant it holds, not
// by the place it had when the table was read. After an operation that succeeded, the table
// (Stocks, Count) is the file's content as written, other programs' rows included.
//
// Waiting for the lock ends after the store's limit (10 s unless the constructor is given
// another): the operation then shows "列表文件正被其他程序使用：<path>", changes nothing, and
// gives false (0 for a read of the rate).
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
    static constexpr std::chrono::milliseconds DefaultLockWait = std::chrono::seconds(10);

    // Finds the list file at `fileName`, writing the default file when none exists, and removes
    // what a save killed before its rename left behind. Throws when the default file cannot be
    // written, or the lock does not come within `lockWait` while no list file exists.
    explicit TLocalSetInfo(const QString &fileName = DefaultListFilePath(),
                           std::chrono::milliseconds lockWait = DefaultLockWait);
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
    // Appends a copy of Stock after the warrants the file holds and writes it with the new count.
    // Refuses a 61st warrant (false, nothing changed; when another program filled the list since
    // the table was read, after "列表已被其他程序修改：<path>"). When the file cannot be read
    // (false) or replaced (throws), the table, Count included, is left as it was, so that a retry
    // adds the warrant once.
    bool AddStock(const TStockInfo &Stock);
    // Appends copies of every record of Added after the warrants the file holds and writes them
    // with the new count in one rewrite. Refuses the lot when they would not all fit in 60, as
    // AddStock. When the file cannot be read (false) or replaced (throws), the table is left as
    // it was.
    bool AddStocks(const QList<TStockInfo> &Added);
    // The indexes of the records in use whose exercise date lies before `today`, rising.
    QList<int> ExpiredStocks(const QDate &today) const;
    // Removes from the file the rows that hold the warrants of the records at Indexes (each in
    // use; by their two codes, the row at the same place first when the warrant is listed twice)
    // and moves the rows after them up, in one rewrite; a warrant another program removed
    // already is left removed. False, the table left as it was, when an index is not in use or
    // the file cannot be read; the table is left as it was when the file cannot be replaced
    // (throws) too.
    bool RemoveStocks(const QList<int> &Indexes);
    // Removes record Index from the table only, writing nothing.
    // REQUIRES: 0 <= Index < Count. An index outside the table, or an empty table, changes
    // nothing and gives false.
    bool RemoveStock(int Index);
    // Writes record Index but its two prices into row Index of the file, provided that row still
    // holds the warrant the table held there when it last read or wrote the file (its two codes
    // then; the record may have changed them since). When another program moved or removed it,
    // shows "列表已被其他程序修改：<path>", writes nothing and gives false. REQUIRES: 0 <= Index <
    // Count. An index outside the table writes nothing and gives false; so does a file that
    // cannot be read, after its message.
    bool SaveStock(int Index);
    // Writes record Index with its two prices, and the count, in one rewrite: a price changed by
    // hand is kept. Otherwise as SaveStock.
    bool SaveStockWithPrices(int Index);
    // Writes the Count records in use as Stock1..StockN, and the count, over whatever the file
    // holds: for a table made whole by its caller (a new list, a test's fixture), never for one
    // change to a table read earlier. False, after its message, when the file cannot be read;
    // the table is not touched either way.
    bool SaveAllStocks();
    // Writes the two last prices of record Index, to the rows holding its warrant, in one
    // rewrite. REQUIRES: 0 <= Index < Count. An index outside the table writes nothing and gives
    // false; so does a file that cannot be read, after its message.
    bool SavePrices(int Index);
    // Writes the chosen last prices and limit bases of record Index of every write in Writes in
    // one rewrite (the quote refresh's group commit: only what arrived; a base only where the
    // record has one) to every row of the file that holds the write's warrant (its two codes): a
    // kill leaves every one of them with its old or its new values, those of a warrant together.
    // A value not chosen keeps the text the file holds. A write whose warrant no row holds any
    // more (another program removed it) is dropped and counted in `Dropped` when given. Unlike
    // the other changes it leaves the table as the caller made it: a refresh under way keeps its
    // requests, marks and grid rows by the table's rows, which a table read again would move. False,
    // writing nothing, when an index lies outside the table or the file cannot be read (after
    // its message).
    bool SavePrices(const QList<TPriceWrite> &Writes, int *Dropped = nullptr);

    // Writes the volatility of every write in Writes to every row of the file that holds its
    // warrant, in one rewrite (a fill of many rows' volatility at once), and makes the table the
    // file's content, as a change of one row does. A write whose warrant no row holds any more
    // (another program removed it) is dropped and counted in `Dropped` when given. False, writing
    // nothing, when the file cannot be read (after its message).
    bool SaveVolatilities(const QList<TVolatilityWrite> &Writes, int *Dropped = nullptr);

    // "wfxll" as a number; 0 when it is absent, not a number, or the file cannot be read.
    double GetRiskFreeRate();
    // Writes "wfxll"; a file that cannot be read shows "保存失败：<path>" and nothing is written.
    void SetRiskFreeRate(double Rate);

    TStockTable Stocks{};
    int Count = 0;

private:
    friend class TTableSnapshot; // puts CurrentIndex back with the records

    // The warrants a table holds, as the file names them.
    struct TWarrantCodes {
        QString QZCode;
        QString GPCode;
        bool operator==(const TWarrantCodes &) const = default;
    };
    static TWarrantCodes CodesOf(const TStockInfo &Stock) { return {Stock.QZCode, Stock.GPCode}; }

    // Runs `operation` under the list file's lock: after the lock's limit, shows its message and
    // gives false without running it.
    bool Locked(const std::function<bool()> &operation);
    // One store operation's writes, under the lock: parses the file once, lets `change` set its
    // attributes and replaces the file once. A file that cannot be read shows "保存失败：<path>",
    // nothing is written and the result is false; a file that cannot be replaced throws
    // EListFileError and stays as it was.
    bool Rewrite(const std::function<void(TListDocument &)> &change);
    // A change of the warrants' rows, under the lock: `change` sees the file's table as it is
    // now (`Fresh`, `FreshCount`) and sets its attributes, or refuses (false, nothing written);
    // when `adopt`, the table it leaves in the file becomes this table. Fails as Rewrite, and
    // throws EConvertError as LoadAll, writing nothing, when the file's table cannot be read.
    bool ChangeRows(const std::function<bool(TListDocument &, const TStockTable &Fresh, int FreshCount)> &change,
                    bool adopt = true);
    // Fills Table and gives the count from the document's rows, as LoadAll reads them.
    int ReadTable(TListDocument &Document, TStockTable &Table) const;
    // "StockCount", clamped to 0..60.
    static int StockCountOf(TListDocument &Document);
    // Reads the first `count` rows into Table, as ReadStock (which may throw).
    void ReadRows(TListDocument &Document, TStockTable &Table, int count) const;
    // Gives each of the first `count` records of Table the PriceValid of the record of this
    // table that holds the same warrant: the mark of a calculation pass is no part of the file.
    void KeepPriceMarks(TStockTable &Table, int count) const;
    // Makes the table `Table`'s first `count` records, the file's content.
    void Adopt(const TStockTable &Table, int count);
    // SaveStock, with the two prices when `withPrices`.
    bool WriteStockAt(int Index, bool withPrices);
    // "列表已被其他程序修改：<path>".
    void ShowChangedElsewhere() const;

    QString m_fileName;
    std::chrono::milliseconds m_lockWait;
    int CurrentIndex = 0;
    // The warrants the file's rows held when this table last read or wrote it.
    std::array<TWarrantCodes, MaxStocks> m_rowCodes{};
};

// Wraps a date-time so that WriteValue writes it as a date text, not a number.
QVariant DateTimeValue(TDateTime value);

// The one store of the application, created and freed by the main window.
extern TLocalSetInfo *LocalSetInfo;
