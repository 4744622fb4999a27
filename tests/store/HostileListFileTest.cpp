// SPDX-License-Identifier: GPL-3.0-or-later
// List files made to hurt the reader: entity bombs, external entities naming a local file or a
// loopback address, oversized and deeply nested files, endless attributes, bytes that are no text
// in the declared encoding, counts far outside the table. Each is either refused with the
// store's read message, changing nothing, or loads within the 60-warrant table; never a crash, a
// hang, a file or address opened, or more than a few MiB of memory.

#include "store/ListDocument.h"
#include "LoopbackListen.h"
#include "PeakMemory.h"
#include "StoreTestSupport.h"
#include "store/uXMLControl.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <ostream>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// The most resident memory reading and rewriting one hostile file may add.
constexpr qint64 MemoryBoundKiB = 8 * 1024;

// What a hostile file may name: a local file and a loopback port the test watches.
struct Targets {
    QString localFile;
    quint16 port;
};

struct HostileCase {
    const char *name;
    std::function<QByteArray(const Targets &)> bytes;
    // Nothing: refused with the read message. A count: loads with that many warrants.
    std::optional<int> loadedCount;
    // Why a refused file was refused, as the read message says in brackets.
    const char *refusal = "";
};

void PrintTo(const HostileCase &hostile, std::ostream *out) { *out << hostile.name; }

QByteArray Declared(const QByteArray &body) {
    return "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n" + body;
}

// A file with one warrant and `extra` inside the root after it.
QByteArray OneWarrant(const QByteArray &extra = {}, const QByteArray &name = "\xB1\xA6\xB8\xD6JTB1") {
    return Declared("<configuration1><StockInfo><PubInfo StockCount=\"1\" wfxll=\"0.018\"/>"
                    "<Stock1 QZName=\"" + name + "\" QZCode=\"580000\" GPName=\"G\" GPCode=\"600019\" QZLX=\"0\"/>"
                    "</StockInfo>" + extra + "</configuration1>\r\n");
}

QByteArray EntityBomb() {
    QByteArray dtd = "<!DOCTYPE configuration1 [\r\n<!ENTITY a0 \"lol\">\r\n";
    for (int i = 1; i <= 12; ++i)
        dtd += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">\r\n")
                   .arg(i)
                   .arg(i - 1)
                   .toLatin1();
    return Declared(dtd + "]>\r\n<configuration1><StockInfo><PubInfo StockCount=\"1\" wfxll=\"&a12;\"/>"
                          "<Stock1 QZName=\"&a12;\"/></StockInfo></configuration1>\r\n");
}

QByteArray WithComment(qsizetype commentSize) {
    return OneWarrant("<!--" + QByteArray(commentSize, 'x') + "-->");
}

QByteArray Nested(int depth) {
    return OneWarrant(QByteArray("<Deep>").repeated(depth) + QByteArray("</Deep>").repeated(depth));
}

// The default file with "StockCount" set to `count`.
QByteArray DefaultWithCount(const QString &count) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QZ_Info.XML"));
    TLocalSetInfo creator(path);
    return QStringEncoder("GB18030").encode(
        WithAttribute(ReadGbFile(path), QStringLiteral("PubInfo"), QStringLiteral("StockCount"), count));
}

// The default file's text in UTF-8 under its gb2312 declaration.
QByteArray DefaultInUtf8() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QZ_Info.XML"));
    TLocalSetInfo creator(path);
    return ReadGbFile(path).toUtf8();
}

// A loopback port that takes connections without ever accepting them: one that arrives waits in
// the backlog, where the test sees it.
class LoopbackListener {
public:
    LoopbackListener() : m_socket(ListenOnLoopback(8, m_port)) {}
    ~LoopbackListener() {
        if (m_socket >= 0)
            ::close(m_socket);
    }

    quint16 Port() const { return m_port; }
    bool ConnectionArrived() const {
        pollfd fd{m_socket, POLLIN, 0};
        return ::poll(&fd, 1, 0) > 0; // the store's reads are done: a connection would be here
    }

private:
    quint16 m_port = 0; // set by the listener, so declared before it
    int m_socket = -1;
};

// Tells whether anyone opened or read a file since the watch began.
class OpenWatch {
public:
    explicit OpenWatch(const QString &path) {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool Watching() const { return m_watch >= 0; }
    bool Opened() const {
        char events[4096];
        return ::read(m_fd, events, sizeof events) > 0;
    }

private:
    int m_fd = -1;
    int m_watch = -1;
};

class HostileListFileTest : public StoreFixture, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileListFileTest, shouldBeRefusedOrLoadWithinTheTable) {
    // GIVEN a hostile list file, a local file and a loopback port it may name
    LoopbackListener listener;
    ASSERT_NE(listener.Port(), 0) << "cannot listen on a loopback port";
    const QString secret = m_dir.filePath(QStringLiteral("secret.txt"));
    WriteBytes(secret, "secret");
    WriteBytes(m_path, GetParam().bytes(Targets{secret, listener.Port()}));
    const QByteArray before = ReadBytes(m_path);
    OpenWatch watch(secret);
    ASSERT_TRUE(watch.Watching());

    // WHEN the store loads it, reads the rate and writes a new one
    PeakMemory peak;
    TLocalSetInfo store(m_path);
    store.Count = 7;
    const bool loaded = store.LoadAll();
    const double rate = store.GetRiskFreeRate();
    store.SetRiskFreeRate(0.02);
    const qint64 growthKiB = peak.GrowthKiB();

    // THEN it is refused, changing nothing, or loads within the table and stays readable
    const QString read =
        QStringLiteral("读取失败：%1（%2）").arg(m_path, QString::fromUtf8(GetParam().refusal));
    if (GetParam().loadedCount) {
        EXPECT_TRUE(loaded);
        EXPECT_EQ(store.Count, *GetParam().loadedCount);
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
        TLocalSetInfo restarted(m_path);
        EXPECT_TRUE(restarted.LoadAll()) << "the rewritten file can no longer be read";
        EXPECT_EQ(restarted.Count, store.Count);
        EXPECT_DOUBLE_EQ(restarted.GetRiskFreeRate(), 0.02);
    } else {
        EXPECT_FALSE(loaded);
        EXPECT_EQ(store.Count, 0);
        EXPECT_DOUBLE_EQ(rate, 0);
        EXPECT_EQ(m_messages,
                  QStringList({read, read,
                               QStringLiteral("保存失败：%1（%2）").arg(m_path, QString::fromUtf8(GetParam().refusal))}));
        EXPECT_EQ(ReadBytes(m_path), before);
    }
    EXPECT_FALSE(watch.Opened()) << "the local file named by the list file was opened";
    EXPECT_FALSE(listener.ConnectionArrived()) << "the loopback address named by the list file was reached";
    if (!UnderAddressSanitizer) { // its shadow memory and quarantine make the figure meaningless
        EXPECT_LT(growthKiB, MemoryBoundKiB);
    }
}

INSTANTIATE_TEST_SUITE_P(
    HostileFiles, HostileListFileTest,
    ::testing::Values(
        // The DOCTYPE, carrier of entity bombs and external entities, is refused before any
        // entity could be expanded, read or fetched.
        HostileCase{"EntityBomb", [](const Targets &) { return EntityBomb(); }, std::nullopt, "含 DOCTYPE 声明"},
        HostileCase{"ExternalEntityNamingALocalFile",
                    [](const Targets &t) {
                        return Declared("<!DOCTYPE c [<!ENTITY x SYSTEM \"file://" + QFile::encodeName(t.localFile) +
                                        "\">]>\r\n<c><StockInfo><PubInfo StockCount=\"0\" wfxll=\"&x;\"/>"
                                        "</StockInfo></c>");
                    },
                    std::nullopt, "含 DOCTYPE 声明"},
        HostileCase{"ExternalEntityNamingALoopbackUrl",
                    [](const Targets &t) {
                        return Declared("<!DOCTYPE c [<!ENTITY x SYSTEM \"http://127.0.0.1:" +
                                        QByteArray::number(t.port) +
                                        "/x\">]>\r\n<c><StockInfo><PubInfo StockCount=\"0\" wfxll=\"&x;\"/>"
                                        "</StockInfo></c>");
                    },
                    std::nullopt, "含 DOCTYPE 声明"},
        HostileCase{"ExternalDtdAtALoopbackUrl",
                    [](const Targets &t) {
                        return Declared("<!DOCTYPE c SYSTEM \"http://127.0.0.1:" + QByteArray::number(t.port) +
                                        "/velmora.dtd\">\r\n<c><StockInfo><PubInfo StockCount=\"0\"/></StockInfo></c>");
                    },
                    std::nullopt, "含 DOCTYPE 声明"},
        // Files over 1 MiB are not read at all.
        HostileCase{"OverOneMebibyte", [](const Targets &) { return WithComment(TListDocument::MaxFileSize); },
                    std::nullopt, "文件超过 1 MiB"},
        HostileCase{"TwoMebibytes", [](const Targets &) { return WithComment(2 * 1024 * 1024); }, std::nullopt, "文件超过 1 MiB"},
        // Each rewrite indents every line by its level: thousands of levels would grow the file
        // quadratically beyond what can be read back, so they are refused.
        HostileCase{"TenThousandNestedElements", [](const Targets &) { return Nested(10000); }, std::nullopt, "元素嵌套超过 64 层"},
        HostileCase{"NestedToTheDeepestLevelRead",
                    [](const Targets &) { return Nested(TListDocument::MaxDepth - 1); }, 1},
        HostileCase{"AttributeOf100000Characters",
                    [](const Targets &) { return OneWarrant({}, QByteArray("\xB1\xA6").repeated(100000)); }, 1},
        // Bytes that are no GB18030 text.
        HostileCase{"InvalidByte",
                    [](const Targets &) {
                        return Declared("<c><StockInfo><PubInfo StockCount=\"0\" wfxll=\"\xFF\"/></StockInfo></c>");
                    },
                    std::nullopt, "内容不是有效的 gb2312 文本"},
        HostileCase{"BrokenDoubleByte",
                    [](const Targets &) {
                        return Declared("<c><StockInfo><PubInfo StockCount=\"0\" wfxll=\"\xB1\"/></StockInfo></c>");
                    },
                    std::nullopt, "内容不是有效的 gb2312 文本"},
        // A UTF-8 file under the gb2312 label: its names (Ｇ宝钢 among them) hold sequences that
        // are no GB18030 text, so it is refused ...
        HostileCase{"DefaultFileInUtf8DeclaredGb2312", [](const Targets &) { return DefaultInUtf8(); },
                    std::nullopt, "内容不是有效的 gb2312 文本"},
        // ... while names whose UTF-8 bytes happen to be GB18030 text load, garbled, as the
        // declaration says: the reader cannot tell.
        HostileCase{"Utf8NamesThatAreGb18030Text",
                    [](const Targets &) { return OneWarrant({}, QStringLiteral("宝钢JTB1").toUtf8()); }, 1},
        // Counts outside the table or no integer.
        HostileCase{"CountBeyondInt32", [](const Targets &) { return DefaultWithCount(QStringLiteral("99999999999")); },
                    0},
        HostileCase{"NegativeCount", [](const Targets &) { return DefaultWithCount(QStringLiteral("-5")); }, 0},
        HostileCase{"CountInExponentForm", [](const Targets &) { return DefaultWithCount(QStringLiteral("1e3")); },
                    0},
        HostileCase{"CountWithBlanks", [](const Targets &) { return DefaultWithCount(QStringLiteral(" 7 ")); }, 7}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
