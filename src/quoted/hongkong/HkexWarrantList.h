// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/hongkong/HkexWarrantFile.h"
#include "quoted/upstream/UpstreamFetch.h"

#include <QDateTime>
#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The Hong Kong exchange's full derivative-warrant list, the only free source of the warrants'
// terms (or, with CbbcOptions, its full list of callable bull/bear contracts, read the same way): fetched from <base>/eng/dwrc/search/dwFullList.csv at most once a Hong Kong day,
// streamed into <folder>/dwFullList.csv.part under limits of its own (the list is megabytes:
// 16 MiB and 60 s by default, not a quote's), and put in place of the last good copy only once
// it reads as a list. A fetch that fails leaves that copy in use; one is tried again no sooner
// than RetryAfter. A list fetched today (by the file's time, across restarts) is used without
// fetching. The list is read (its copy kept, or one just fetched) on a worker thread, so that
// the event loop answering prices never waits behind megabytes of a list; a warrant asked
// meanwhile is answered once it is read.
// REQUIRES: a QCoreApplication exists; used from its thread only.
class THkexWarrantList final : public QObject {
    Q_OBJECT

public:
    struct TOptions {
        QString BaseUrl = QStringLiteral("https://www.hkex.com.hk");
        QString Folder; // where the list is kept; created owner-only on the first fetch
        TUpstreamLimits Limits{std::chrono::seconds(60), 15, 16 * 1024 * 1024};
        std::chrono::milliseconds RetryAfter{std::chrono::minutes(5)};
        std::function<QDateTime()> Now; // default: the current time
        std::function<void(const QString &)> Log; // one line per failed fetch; default stderr
        // Reads the list's bytes; called on a worker thread. Default: ReadHkexWarrantFile.
        std::function<THkexWarrantFile(const QByteArray &)> Read;
        // Which list: its path on the exchange's site, the file it is kept in, its name in the
        // answers' reasons and what a code missing from it lacks. Default: the warrant list.
        QString Path = QString::fromLatin1(ListPath);
        QString FileName = QStringLiteral("dwFullList.csv");
        QString Title = QStringLiteral("港交所权证列表");
        QString NotListed = QStringLiteral("没有这支权证");
        // Whether a product of the list in use that a new one no longer holds, before its
        // maturity, is still found, as Called: a callable bull/bear contract leaves the list
        // the morning after its mandatory call event. Known from the first fetch that replaces
        // a list while running, until the gateway ends.
        bool CalledWhenGone = false;
    };
    // The options of the exchange's full bull/bear contract list (cbbcFullList.csv, read by
    // ReadHkexCbbcFile), with the limits and the retry of the warrant list's.
    static TOptions CbbcOptions();
    // A warrant found (Status 200), unknown to the list (404) or no list to be had (502, the
    // reason "港交所权证列表无法获取：<why>", with the list's Title).
    struct TFound {
        int Status = 200;
        std::optional<THkexWarrant> Warrant;
        QString Reason;
    };
    using TDone = std::function<void(const TFound &)>;

    static constexpr auto ListPath = "/eng/dwrc/search/dwFullList.csv";
    static constexpr auto CbbcListPath = "/eng/cbbc/search/cbbcFullList.csv";
    // $XDG_CACHE_HOME/velmora.
    static QString DefaultFolder();

    explicit THkexWarrantList(TOptions Options, QObject *parent = nullptr);
    ~THkexWarrantList() override;

    // Finds the warrant with the 5-digit Code; Done is called from the event loop.
    void Find(const QString &Code, TDone Done);

private:
    QString FilePath() const;
    QDate Today() const; // in Hong Kong
    // Reads the list at Path on a worker thread, then gives it to Then on this object's thread.
    void ReadInBackground(const QString &Path, std::function<void(THkexWarrantFile)> Then);
    void LoadKeptCopy();
    void StartFetch();
    void Fetched(const TUpstreamResult &Result);
    // Ends a fetch whose list was read, or that failed, and answers every warrant waiting.
    void Settle(const std::optional<QString> &Failure);
    // Keeps, as called, the products of the list in use that Next lacks before their maturity.
    void KeepCalled(const THkexWarrantFile &Next);
    void Answer(const QString &Code, const TDone &Done) const;

    TOptions m_options;
    std::optional<THkexWarrantFile> m_list; // the last good copy, once read
    QHash<QString, THkexWarrant> m_called;  // with CalledWhenGone: those gone from it, Called
    QDate m_listDay;                        // the Hong Kong day it was fetched
    bool m_keptCopyLoaded = false;
    QDateTime m_lastFailureAt;
    QString m_lastFailure;
    std::vector<std::pair<QString, TDone>> m_waiting; // for the fetch or the read under way
    std::future<void> m_reading; // the worker's read of a list, while under way
    QNetworkAccessManager m_network;
    std::unique_ptr<QFile> m_part;
    // Declared after the network manager, whose reply it holds: freed before it.
    std::unique_ptr<TUpstreamFetch> m_fetch;
};
