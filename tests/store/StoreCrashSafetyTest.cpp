// SPDX-License-Identifier: GPL-3.0-or-later
// A store killed in the middle of its work (power switch, kill -9, the session ending) must leave
// a list file that is whole: the content before the interrupted operation or after it, never a
// mixture, and the next start must clear what the interrupted save left beside it.

#include "CrashSequence.h"
#include "store/ListDocument.h"
#include "store/ListFileWriter.h"
#include "StoreTestSupport.h"
#include "store/uXMLControl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char **environ;

namespace {

// What a run of the child process told before it ended.
struct ChildProgress {
    int lastBegun = -1; // the last step begun; -1: none
    int lastEnded = -1; // the last step done; -1: none
    bool finished = false; // it ran the whole sequence and exited
};

// The child process running the crash sequence on one list file, its standard output read
// through a pipe.
class CrashChild {
public:
    // Starts the child and waits until it has loaded the store. False when it cannot start.
    bool Start(const QString &listFile) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const QByteArray path = QFile::encodeName(listFile);
        char *const argv[] = {const_cast<char *>(STORE_CRASH_CHILD), const_cast<char *>(path.constData()),
                              nullptr};
        const int spawned = ::posix_spawn(&m_pid, STORE_CRASH_CHILD, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_out = fds[0];
        return spawned == 0 && WaitFor("ready");
    }

    // Waits until the child told `line`; false when it ended before.
    bool WaitFor(const QByteArray &line) {
        while (!m_text.contains(line + '\n'))
            if (!ReadSome())
                return false;
        return true;
    }

    void Kill() { ::kill(m_pid, SIGKILL); }

    // Waits for the child to end and reads what it told.
    ChildProgress Finish() {
        while (ReadSome()) {
        }
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        ::close(m_out);
        ChildProgress progress;
        progress.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        for (const QByteArray &line : m_text.split('\n')) {
            if (line.startsWith("begin "))
                progress.lastBegun = line.mid(6).toInt();
            else if (line.startsWith("end "))
                progress.lastEnded = line.mid(4).toInt();
        }
        return progress;
    }

private:
    bool ReadSome() {
        char buffer[256];
        const ssize_t n = ::read(m_out, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_text.append(buffer, n);
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    QByteArray m_text;
};

using Prices = std::pair<double, double>; // a warrant's ZXQZJG and ZXGPJG

class StoreCrashSafetyTest : public StoreFixture {
protected:
    // The two prices of every warrant of a list file's state.
    std::vector<Prices> PricesOf(const QByteArray &state) {
        const QString path = m_dir.filePath(QStringLiteral("prices.xml"));
        WriteBytes(path, state);
        std::vector<Prices> prices;
        {
            TLocalSetInfo store(path);
            store.LoadAll();
            for (int i = 0; i < store.Count; ++i)
                prices.emplace_back(store.Stocks[i].ZXQZJG, store.Stocks[i].ZXGPJG);
        }
        QFile::remove(path);
        return prices;
    }

    // The list file before the sequence and after each step, from a run in this process.
    std::vector<QByteArray> SequenceStates() {
        const QString path = m_dir.filePath(QStringLiteral("reference.xml"));
        WriteBytes(path, m_defaultBytes);
        TLocalSetInfo store(path);
        store.LoadAll();
        std::vector<QByteArray> states{ReadBytes(path)};
        for (int step = 0; step < CrashSequenceSteps; ++step) {
            RunCrashStep(store, step);
            states.push_back(ReadBytes(path));
        }
        return states;
    }

    // How long the child takes from loading the store to the end of the sequence, at best.
    std::chrono::microseconds SequenceDuration() {
        std::chrono::microseconds fastest = std::chrono::microseconds::max();
        for (int run = 0; run < 3; ++run)
            fastest = std::min(fastest, OneSequenceDuration());
        return fastest;
    }

    std::chrono::microseconds OneSequenceDuration() {
        WriteBytes(m_path, m_defaultBytes);
        CrashChild child;
        EXPECT_TRUE(child.Start(m_path));
        QElapsedTimer timer;
        timer.start();
        const ChildProgress progress = child.Finish();
        EXPECT_TRUE(progress.finished);
        return std::chrono::microseconds(timer.nsecsElapsed() / 1000);
    }
};

TEST_F(StoreCrashSafetyTest, aKillAtAnyMomentShouldLeaveTheStateBeforeOrAfterTheOperation) {
    const std::vector<QByteArray> states = SequenceStates();
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
    for (size_t i = 0; i < states.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            ASSERT_NE(states[i], states[j]) << "states " << j << " and " << i << " cannot be told apart";
    std::vector<std::vector<Prices>> prices;
    for (const QByteArray &state : states)
        prices.push_back(PricesOf(state));
    const std::chrono::microseconds duration = SequenceDuration();
    ASSERT_GT(duration.count(), 0);

    const unsigned seed = std::getenv("VELMORA_CRASH_SEED") ? unsigned(std::atoll(std::getenv("VELMORA_CRASH_SEED")))
                                                            : std::random_device()();
    std::printf("[  crash   ] seed %u (VELMORA_CRASH_SEED=%u repeats this run); the sequence takes %lld us\n",
                seed, seed, static_cast<long long>(duration.count()));
    // A kill lands at a random moment of a random step: the test waits for the step to begin,
    // then up to one step's average time.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killedStep(0, CrashSequenceSteps - 1);
    std::uniform_int_distribution<long long> delay(0, duration.count() / CrashSequenceSteps);

    constexpr int WantedHits = 220;
    constexpr int MaxKills = 1000;
    int kills = 0;
    int hits = 0;        // kills during an operation
    int keptBefore = 0;  // ... that left the state before it
    int savingLeft = 0;  // ... that left a saving file beside the list file
    const QString saving = SavingFileName(m_path);
    while (hits < WantedHits && kills < MaxKills) {
        WriteBytes(m_path, states[0]);
        CrashChild child;
        ASSERT_TRUE(child.Start(m_path)) << "cannot run " << STORE_CRASH_CHILD;
        ASSERT_TRUE(child.WaitFor("begin " + QByteArray::number(killedStep(random))));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        child.Kill();
        const ChildProgress progress = child.Finish();
        ++kills;
        const std::string at = "kill " + std::to_string(kills) + ", seed " + std::to_string(seed);

        // Right after the kill the list file itself is whole and holds the state before or
        // after the step that ran; between two steps only the state after the last one.
        const QByteArray file = ReadBytes(m_path);
        ASSERT_TRUE(TListDocument().Load(m_path)) << at;
        const bool inStep = progress.lastBegun > progress.lastEnded;
        const size_t after = size_t(progress.lastEnded + 1);
        if (inStep) {
            ++hits;
            const size_t before = size_t(progress.lastBegun);
            ASSERT_TRUE(file == states[before] || file == states[before + 1])
                << at << ": step " << before << " left a file that is neither its state before nor after";
            keptBefore += file == states[before];
            savingLeft += QFile::exists(saving);
        } else {
            ASSERT_EQ(file, states[after]) << at << ": between steps, after step " << progress.lastEnded;
        }

        // The next start clears the interrupted save and reads the file as it was.
        TLocalSetInfo reopened(m_path);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral("QZ_Info.XML"), QStringLiteral("reference.xml")}))
            << at;
        ASSERT_TRUE(reopened.LoadAll()) << at;
        ASSERT_EQ(ReadBytes(m_path), file) << at;
        // Each warrant holds both its old or both its new prices, also after a group commit
        // of several warrants' prices.
        const size_t before = inStep ? size_t(progress.lastBegun) : after;
        for (int i = 0; i < reopened.Count; ++i) {
            const Prices found{reopened.Stocks[i].ZXQZJG, reopened.Stocks[i].ZXGPJG};
            const auto held = [&](size_t state) {
                return i < int(prices[state].size()) && prices[state][i] == found;
            };
            ASSERT_TRUE(held(before) || (inStep && held(before + 1)))
                << at << ": warrant " << i + 1 << " holds prices " << found.first << " and "
                << found.second << " of no one state";
        }
    }
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
    std::printf("[  crash   ] %d of %d kills hit an operation, all survived: %d kept the state before, "
                "%d the state after; %d left a saving file, which the next start removed\n",
                hits, kills, keptBefore, hits - keptBefore, savingLeft);
    EXPECT_GE(hits, 200);
}

} // namespace
