/*
 * Exercises what the preference store keeps when writes fail, a process is killed or a commit is
 * refused. Forked children take the file size limit and the SIGKILL, so the test process survives
 * and can reopen the file to see what was kept. The group tests check that nested writes are kept
 * or undone together, and the commit tests inject refusals through a fault callback. Results are
 * often read through a second store on the same file, since the writing store's own view would not
 * prove what was committed.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures/refused_writes.h"
#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "store_test_support.h"

namespace fs = std::filesystem;
using Platform::PreferenceStore;
using namespace std::string_literals;

// --- Failures and crashes --------------------------------------------------

namespace {

// Kills and reaps a forked child unless the test already did.
struct Child {
    pid_t pid = -1;
    // The test for a positive pid matters: in the forked child it is 0 and after a failed fork it
    // is -1, and kill would take those as a process group or as every process it may signal.
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        // Forgetting the reaped pid keeps the destructor from signalling an unrelated process that
        // has since been given the same number.
        pid = -1;
        return status;
    }
};

}  // namespace

TEST(PreferenceStoreFailures, FailedWriteIsLoggedAndKeepsTheOldValue) {
    const fs::path file = TestScratchDir() / "prefs.db";
    // The temporary store is closed at the end of this statement, so the child does not inherit an
    // open one across the fork.
    OpenClean(file)->SetInt("keep", 7);

    // The child plays a full disk: it may not grow any file past 64 KiB.
    Child child;
    child.pid = fork();
    ASSERT_NE(child.pid, -1);
    if (child.pid == 0) {
        // Writing past the limit raises SIGXFSZ, which would end the child. Ignored, it lets the
        // write fail with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        // Capturing starts before the store is opened, so a line logged by the opening would also
        // break the count of one below.
        Platform::Log::Capture capture;
        auto store = PreferenceStore::Open(file);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The value is 1,048,576 bytes, 16 times the 65,536 the limit allows.
        store->SetString("big", std::string(1 << 20, 'x'));
        // One bit per check lets the exit status name several failures at once: 12 would mean both
        // 4 and 8. All five add up to 31, which fits an exit status.
        int failures = 0;
        if (capture.Lines().size() != 1) failures |= 1;
        if (!capture.Contains("Preference store " + file.string() + " could not save key \"big\"")) failures |= 2;
        if (store->HasKey("big")) failures |= 4;
        if (store->GetInt("keep") != 7) failures |= 8;
        store->SetInt("small", 1);
        if (store->GetInt("small") != 1) failures |= 16;
        // _exit leaves without running the test framework's cleanup inherited from the parent, and
        // keeps the child from carrying on with the parent's half of the test.
        _exit(failures);
    }
    const int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    // 1: not one log line, 2: line lacks file or key, 4: failed value visible,
    // 8: old value lost, 16: store unusable afterwards.
    EXPECT_EQ(WEXITSTATUS(status), 0);

    auto store = OpenClean(file);
    EXPECT_EQ(store->GetInt("keep"), 7);
    EXPECT_FALSE(store->HasKey("big"));
}

// The rounds share one file, so a counter from an earlier round is still there when the next child
// starts again at 1. Waiting for at least one report ensures that this round has overwritten it.
TEST(PreferenceStoreCrash, KillDuringWritesKeepsAValueTheChildWrote) {
    const fs::path file = TestScratchDir() / "prefs.db";
    // How many reported writes to wait for before the kill, per round.
    for (const int waitFor : {1, 4, 15, 40, 80}) {
        SCOPED_TRACE(waitFor);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        Child child;
        child.pid = fork();
        ASSERT_NE(child.pid, -1);
        if (child.pid == 0) {
            close(pipeFds[0]);
            auto store = PreferenceStore::Open(file);
            if (!store->IsPersistent()) _exit(1);
            for (int i = 1;; ++i) {
                // The number is reported only after SetInt has returned, so a reported value is
                // one the store has already finished writing.
                store->SetInt("counter", i);
                if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(2);
            }
        }
        // With the parent's copy of the write end closed, the child's death gives end of file.
        // Otherwise the draining loop below would block forever.
        close(pipeFds[1]);

        // Reports arrive as whole ints: pipe writes this small are atomic.
        int last = 0;
        auto readReport = [&] {
            int value = 0;
            if (read(pipeFds[0], &value, sizeof value) != sizeof value) return false;
            last = value;
            return true;
        };
        while (last < waitFor) {
            pollfd ready{pipeFds[0], POLLIN, 0};
            ASSERT_EQ(poll(&ready, 1, 20000), 1) << "the child stopped reporting";
            ASSERT_TRUE(readReport()) << "the child exited early";
        }
        kill(child.pid, SIGKILL);
        child.Wait();
        // Reports sent before the kill may still sit in the pipe. Reading them after the child is
        // reaped makes last the final number reported.
        while (readReport()) {}
        close(pipeFds[0]);

        auto store = OpenClean(file);
        const int stored = store->GetInt("counter", -1);
        // If the last report was 41, the file may hold 41, or 42 when the kill fell between SetInt
        // and its report. Less would mean a finished write was lost.
        EXPECT_GE(stored, last);
        EXPECT_LE(stored, last + 1);
    }
}

// --- Groups of writes --------------------------------------------------------

namespace {

// A store whose file refuses any write of the key "refused", as a full disk
// or a damaged page would refuse one write in the middle of a group.
std::unique_ptr<PreferenceStore> StoreRefusingOneKey(const fs::path& file) {
    // "old" is written before the refusal is set up, so a group that is undone has an earlier
    // value to return to.
    OpenClean(file)->SetInt("old", 1);
    RefuseWritesOf(file, "refused");
    return OpenClean(file);
}

}  // namespace

// Key "a" is set, deleted and set again in one group, so reading 4 after reopening shows that the
// writes took effect in order.
TEST_F(PreferenceStoreTest, GroupCommitsAllItsWritesAndNestedGroupsJoinIt) {
    const bool kept = store_->Transaction([&] {
        store_->SetInt("a", 1);
        EXPECT_TRUE(store_->Transaction([&] { store_->SetString("b", "two"); }));
        store_->SetFloat("c", 3.f);
        store_->DeleteKey("a");
        store_->SetInt("a", 4);
    });
    EXPECT_TRUE(kept);
    Reopen();
    EXPECT_EQ(store_->GetInt("a"), 4);
    EXPECT_EQ(store_->GetString("b"), "two");
    EXPECT_EQ(store_->GetFloat("c"), 3.f);
}

TEST(PreferenceStoreGroups, FailedWriteInTheMiddleUndoesTheWholeGroupWithOneLine) {
    const fs::path file = TestScratchDir() / "prefs.db";
    auto store = StoreRefusingOneKey(file);
    Platform::Log::Capture capture;
    const bool kept = store->Transaction([&] {
        store->SetInt("old", 2);
        store->SetInt("first", 1);
        // Inside a nested group: the failure still undoes the outer one.
        EXPECT_FALSE(store->Transaction([&] { store->SetInt("refused", 1); }));
        store->SetInt("after", 1);
    });
    EXPECT_FALSE(kept);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("could not save key \"refused\"")) << capture.Lines().front();
    EXPECT_TRUE(capture.Contains("undone")) << capture.Lines().front();
    const auto reopened = OpenClean(file);
    // The store that ran the group and a fresh one must agree: "old" is back at 1 from 2, and
    // neither the write before the refused one nor the one after it remains.
    for (const PreferenceStore* reader : {store.get(), reopened.get()}) {
        EXPECT_EQ(reader->GetInt("old"), 1);
        EXPECT_FALSE(reader->HasKey("first"));
        EXPECT_FALSE(reader->HasKey("after"));
    }
    // The store takes single writes and groups again afterwards.
    store->SetInt("single", 5);
    EXPECT_TRUE(store->Transaction([&] { store->SetInt("grouped", 6); }));
    EXPECT_EQ(OpenClean(file)->GetInt("single"), 5);
    EXPECT_EQ(OpenClean(file)->GetInt("grouped"), 6);
}

TEST_F(PreferenceStoreTest, ExceptionInAGroupUndoesItAndPassesOn) {
    EXPECT_THROW(store_->Transaction([&] {
        store_->SetInt("a", 1);
        throw std::runtime_error("writer gave up");
    }),
                 std::runtime_error);
    EXPECT_FALSE(store_->HasKey("a"));
    // A second group succeeds only if the exception also closed the first one, rather than leaving
    // it open for this one to join.
    EXPECT_TRUE(store_->Transaction([&] { store_->SetInt("a", 2); }));
    Reopen();
    EXPECT_EQ(store_->GetInt("a"), 2);
}

TEST(PreferenceStoreGroups, OtherConnectionsSeeAGroupOnlyOnceItCommits) {
    const fs::path file = TestScratchDir() / "prefs.db";
    auto writer = OpenClean(file);
    auto reader = OpenClean(file);
    writer->Transaction([&] {
        writer->SetInt("a", 1);
        writer->SetInt("b", 2);
        EXPECT_FALSE(reader->HasKey("a"));
    });
    EXPECT_EQ(reader->GetInt("a"), 1);
    EXPECT_EQ(reader->GetInt("b"), 2);
}

// --- Commits that are refused, and what a caller learns of them ------------

namespace {

// The file's own view: what a second connection reads.
int Committed(const fs::path& file, const char* key) { return PreferenceStore::Open(file)->GetInt(key, -1); }

}  // namespace

// The callback is registered after the write. For a write on its own the commit is already done by
// then, so it has to run without waiting for another; in a group it must wait for the outer
// commit.
TEST(PreferenceStoreCommits, WhatWaitsForACommitRunsOnlyOnceItIsKept) {
    struct Case {
        const char* what;
        bool grouped;
        bool refused;
        bool runs;
    };
    const Case cases[] = {
        {"a write on its own", false, false, true},
        {"a group that commits", true, false, true},
        {"a group whose commit is refused", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = TestScratchDir() / "prefs.db";
        auto store = PreferenceStore::Open(file);
        store->SetCommitFault([&] { return c.refused; });
        bool ran = false;
        bool ranInside = false;
        const auto write = [&] {
            store->SetInt("a", 1);
            store->WhenKept([&] { ran = true; });
            // Noted while the group is still open, to tell a callback that ran too early from one
            // that ran at the commit.
            ranInside = ran;
        };
        if (c.grouped) {
            EXPECT_EQ(store->Transaction(write), !c.refused);
            EXPECT_FALSE(ranInside) << "ran before the commit";
        } else {
            write();
        }
        EXPECT_EQ(ran, c.runs);
        // -1 is the default Committed passes to GetInt, so it means the key never reached the
        // file.
        EXPECT_EQ(Committed(file, "a"), c.runs ? 1 : -1);
    }
}

TEST(PreferenceStoreCommits, RefusedCommitsAreCountedUntilOneIsKeptAgain) {
    const fs::path file = TestScratchDir() / "prefs.db";
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->health(), PreferenceStore::Health::Ok);
    bool refuse = true;
    // The flag is captured by reference, so clearing it later lets commits through on the same
    // store.
    store->SetCommitFault([&] { return refuse; });
    Platform::Log::Capture log;
    store->SetInt("balance", 5);
    EXPECT_FALSE(store->Transaction([&] { store->SetInt("balance", 6); }));
    EXPECT_FALSE(store->CheckWrites());
    EXPECT_TRUE(log.Contains("refused on purpose (the store fault option)"));
    // The single write, the group and the write check each had one commit refused, which makes
    // three.
    EXPECT_EQ(store->failedCommits(), 3);
    EXPECT_EQ(store->health(), PreferenceStore::Health::Failing);
    EXPECT_EQ(Committed(file, "balance"), -1);
    refuse = false;
    EXPECT_TRUE(store->CheckWrites());
    EXPECT_EQ(store->health(), PreferenceStore::Health::Ok);
    EXPECT_FALSE(store->HasKey("store_write_check"));
    // The count is a running total: a kept commit brings health back to Ok but does not reset it.
    EXPECT_EQ(store->failedCommits(), 3);
}
