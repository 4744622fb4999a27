// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/hongkong/HkexWarrantList.h"

#include "quoted/hongkong/HkexCbbcFile.h"
#include "quoted/upstream/UpstreamSource.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimeZone>

#include <cstdio>

namespace {

// Answers lookups by code from one list of the exchange, held in memory and renewed when its Hong
// Kong day is over. Find first has the kept copy read, then answers at once or queues the caller
// and starts a fetch; a fetch goes through Fetched and a read on a worker to Settle, which empties
// the queue. Members change only on the object's own thread, while the worker gets copies of the
// path and the reader. Days are counted at a fixed offset of 28800 seconds from UTC.
const QTimeZone HongKongTime(8 * 3600);


// Runs on the worker thread and so takes all it needs as arguments. Failures are given the path in
// front, as the reader knows only bytes.
THkexWarrantFile ReadListFile(const QString &path,
                              const std::function<THkexWarrantFile(const QByteArray &)> &read) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("%1：%2").arg(path, file.errorString()), {}};
    THkexWarrantFile list = read(file.readAll());
    if (list.Failure)
        list.Failure = QStringLiteral("%1：%2").arg(path, *list.Failure);
    return list;
}

} // namespace

QString THkexWarrantList::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/velmora");
}

THkexWarrantList::TOptions THkexWarrantList::CbbcOptions() {
    // Folder, Limits and RetryAfter keep their defaults, so both lists share a folder and differ
    // by file name.
    TOptions options;
    options.Read = ReadHkexCbbcFile;
    options.Path = QString::fromLatin1(CbbcListPath);
    options.FileName = QStringLiteral("cbbcFullList.csv");
    options.Title = QStringLiteral("港交所牛熊证列表");
    options.NotListed = QStringLiteral("没有这支牛熊证");
    options.CalledWhenGone = true;
    return options;
}

THkexWarrantList::THkexWarrantList(TOptions Options, QObject *parent)
    : QObject(parent), m_options(std::move(Options)) {
    // Path begins with a slash, so the base must not end in one.
    while (m_options.BaseUrl.endsWith(u'/'))
        m_options.BaseUrl.chop(1);
    if (m_options.Folder.isEmpty())
        m_options.Folder = DefaultFolder();
    if (!m_options.Now)
        m_options.Now = [] { return QDateTime::currentDateTimeUtc(); };
    if (!m_options.Log)
        m_options.Log = [](const QString &line) {
            std::fputs(qUtf8Printable(QStringLiteral("velmora-quoted: %1\n").arg(line)), stderr);
        };
    if (!m_options.Read)
        m_options.Read = ReadHkexWarrantFile;
}

THkexWarrantList::~THkexWarrantList() {
    // The worker's read ends before this object: its answer, posted to it, is then dropped.
    if (m_reading.valid())
        m_reading.wait();
}

QString THkexWarrantList::FilePath() const {
    return m_options.Folder + u'/' + m_options.FileName;
}

QDate THkexWarrantList::Today() const {
    // 17:00 UTC is already 01:00 of the next day in Hong Kong.
    return m_options.Now().toTimeZone(HongKongTime).date();
}

void THkexWarrantList::ReadInBackground(const QString &Path, std::function<void(THkexWarrantFile)> Then) {
    // A valid m_reading is the mark of a read under way, which Find checks before it touches the
    // list. The reader is copied so that the worker does not reach into m_options.
    m_reading = std::async(std::launch::async, [this, Path, read = m_options.Read, Then = std::move(Then)] {
        THkexWarrantFile list = ReadListFile(Path, read);
        QMetaObject::invokeMethod(
            this,
            [this, Then, list = std::move(list)]() mutable {
                // Cleared before Then runs: Then may lead back into Find, which would otherwise
                // queue its caller behind a read that has already ended.
                m_reading = {};
                Then(std::move(list));
            },
            Qt::QueuedConnection);
    });
}

void THkexWarrantList::LoadKeptCopy() {
    // The file's time stands for the day of the fetch, so a copy written today needs no new fetch
    // after a restart.
    const QDate day = QFileInfo(FilePath()).lastModified().toTimeZone(HongKongTime).date();
    ReadInBackground(FilePath(), [this, day](THkexWarrantFile list) {
        // Set on failure too, or Find would read the same broken copy again instead of going on to
        // a fetch.
        m_keptCopyLoaded = true;
        if (list.Failure) {
            m_options.Log(QStringLiteral("hkex: %1").arg(*list.Failure));
        } else {
            m_list = std::move(list);
            m_listDay = day;
        }
        // The queue is emptied before the loop, because Find may add to m_waiting while it runs.
        for (auto &[code, done] : std::exchange(m_waiting, {}))
            Find(code, std::move(done));
    });
}

void THkexWarrantList::Find(const QString &Code, TDone Done) {
    // With no copy on disk there is nothing to read, and the first lookup goes straight to the
    // fetch.
    if (!m_keptCopyLoaded && !m_reading.valid() && !QFileInfo::exists(FilePath()))
        m_keptCopyLoaded = true;
    if (!m_keptCopyLoaded || m_reading.valid()) {
        m_waiting.emplace_back(Code, std::move(Done));
        if (!m_reading.valid())
            LoadKeptCopy();
        return;
    }
    const bool fresh = m_list && m_listDay == Today();
    // An invalid time means no failure since the last good fetch. With the default of 5 minutes, a
    // lookup 4 minutes after a failure (240000 of 300000 ms) does not fetch, and one at 5 minutes
    // does.
    const bool retryDue = !m_lastFailureAt.isValid() ||
                          m_lastFailureAt.msecsTo(m_options.Now()) >= m_options.RetryAfter.count();
    // An old list is used here only when no fetch is running and a retry is not yet due; with no
    // list at all, Answer gives 502.
    if (fresh || (!m_fetch && !retryDue)) {
        // Queued so that Done is not called before Find has returned.
        QMetaObject::invokeMethod(this, [this, Code, Done] { Answer(Code, Done); }, Qt::QueuedConnection);
        return;
    }
    m_waiting.emplace_back(Code, std::move(Done));
    if (!m_fetch)
        StartFetch();
}

void THkexWarrantList::StartFetch() {
    // Posts the failure, so that it reaches Fetched after Find has returned, as a failed download
    // would.
    const auto fail = [this](const QString &why) {
        QMetaObject::invokeMethod(
            this, [this, why] { Fetched({std::nullopt, why, false}); }, Qt::QueuedConnection);
    };
    if (!QDir().mkpath(m_options.Folder)) {
        fail(QStringLiteral("无法创建目录 %1").arg(m_options.Folder));
        return;
    }
    QFile::setPermissions(m_options.Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The partial file lies in the same folder as the final one, since rename can replace a file
    // in one step only within one file system.
    m_part = std::make_unique<QFile>(FilePath() + QStringLiteral(".part"));
    if (!m_part->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString why = QStringLiteral("%1：%2").arg(m_part->fileName(), m_part->errorString());
        m_part.reset();
        fail(why);
        return;
    }
    // The fetch gets the file as a bare pointer; m_part owns it and must stay open until Fetched.
    QNetworkRequest request = UpstreamRequest(m_options.BaseUrl, m_options.Path);
    m_fetch = std::make_unique<TUpstreamFetch>(
        m_network, request, m_options.Limits, [this](TUpstreamResult result) { Fetched(result); }, m_part.get());
}

// Also takes the failures StartFetch posts itself, when m_fetch is null. Once m_fetch is moved
// out, m_reading is what keeps new lookups waiting until the list is read.
void THkexWarrantList::Fetched(const TUpstreamResult &Result) {
    // The fetch is still the one calling: it is freed once the event loop is back.
    if (m_fetch)
        QMetaObject::invokeMethod(this, [fetch = std::shared_ptr<TUpstreamFetch>(std::move(m_fetch))] {},
                                  Qt::QueuedConnection);
    if (!Result.Body) {
        Settle(Result.Failure);
        return;
    }
    // The worker opens the file by name, so buffered bytes must reach it first; a full disk can
    // show here.
    if (!m_part->flush()) {
        Settle(QStringLiteral("%1：%2").arg(m_part->fileName(), m_part->errorString()));
        return;
    }
    m_part->close();
    ReadInBackground(m_part->fileName(), [this](THkexWarrantFile list) {
        if (list.Failure) {
            Settle(*list.Failure);
        } else if (std::rename(QFile::encodeName(m_part->fileName()).constData(),
                               QFile::encodeName(FilePath()).constData()) != 0) {
            Settle(QStringLiteral("无法替换 %1").arg(FilePath()));
        } else { // in one step: the last good copy stays whole until then
            // Must come before the move below, as it compares the old list with the new one.
            if (m_options.CalledWhenGone && m_list)
                KeepCalled(list);
            m_list = std::move(list);
            m_listDay = Today();
            // Ends the retry wait left by an earlier failure.
            m_lastFailureAt = {};
            Settle(std::nullopt);
        }
    });
}

void THkexWarrantList::Settle(const std::optional<QString> &Failure) {
    // After a success the partial file has been renamed, so only a failure has something to
    // remove.
    if (m_part) {
        m_part->close();
        if (Failure)
            m_part->remove();
        m_part.reset();
    }
    if (Failure) {
        m_lastFailureAt = m_options.Now();
        m_lastFailure = *Failure;
        m_options.Log(QStringLiteral("hkex: %1%2").arg(*Failure, m_list ? QStringLiteral("（沿用上次的列表）") : QString()));
    }
    // Takes the queue out first, as an answered caller may ask again at once and add to it. After
    // a failure the callers are answered from the old list if there is one.
    for (const auto &[code, done] : std::exchange(m_waiting, {}))
        Answer(code, done);
}

void THkexWarrantList::KeepCalled(const THkexWarrantFile &Next) {
    const QDate today = Today();
    // A product that matures today or earlier has simply run out and is not kept as called; one
    // maturing tomorrow is.
    for (const THkexWarrant &product : std::as_const(m_list->Warrants))
        if (!Next.Warrants.contains(product.Code) && product.Maturity > today) {
            THkexWarrant called = product;
            called.Called = true;
            m_called.insert(called.Code, called);
        }
    for (const QString &code : Next.Warrants.keys()) // a code given again to a new product
        m_called.remove(code);
}

void THkexWarrantList::Answer(const QString &Code, const TDone &Done) const {
    TFound found;
    // The list in use comes before m_called, so a code that is in both gives the listed product.
    // An outdated list still answers with 200.
    if (!m_list) {
        found.Status = 502;
        found.Reason = QStringLiteral("%1无法获取：%2").arg(m_options.Title, m_lastFailure);
    } else if (const auto warrant = m_list->Warrants.constFind(Code); warrant != m_list->Warrants.cend()) {
        found.Warrant = *warrant;
    } else if (const auto called = m_called.constFind(Code); called != m_called.cend()) {
        found.Warrant = *called;
    } else {
        found.Status = 404;
        found.Reason = QStringLiteral("%1：%2（%3）中%4")
                           .arg(Code, m_options.Title, m_listDay.toString(Qt::ISODate), m_options.NotListed);
    }
    Done(found);
}
