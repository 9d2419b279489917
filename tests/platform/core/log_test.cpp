/*
 * Checks that logged text reaches in-memory captures, two separate log files and, depending on the
 * verbose setting, the console. The file targets and the verbose setting outlast the call that
 * sets them, so the tests switch them off again with an empty path or false. Files are read back
 * only after that switch.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "fixtures/scratch_dir.h"

using namespace Platform;

TEST(Log, CaptureReceivesSingleLines) {
    // Captures nest. A line written while inner lives goes to inner alone, and outer receives
    // lines again once inner's scope ends, so outer holds 1 line at the end, not 2.
    Log::Capture outer;
    {
        Log::Capture inner;
        // One call makes one line: the newline inside the text becomes a space.
        Log::Write("two\nlines");
        EXPECT_EQ(inner.Lines(), (std::vector<std::string>{"two lines"}));
    }
    Log::Write("New Reward!");
    EXPECT_TRUE(outer.Contains("Reward"));
    EXPECT_EQ(outer.Lines().size(), 1u);
}

TEST(Log, AlsoWritesToAFile) {
    const char* tmp = std::getenv("TESK_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "log_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "game.log";
    // This folder can outlive a run, and the check below reads the first line of the file, so an
    // old log must not be left there.
    std::filesystem::remove(file);
    Log::Capture capture;
    ASSERT_TRUE(Log::SetFile(file));
    Log::Write("Rewarded: 100");
    Log::SetFile({});
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Rewarded: 100");
    // The parent folder does not exist, so opening fails; the failure is both returned as false
    // and logged, which is how the capture gets it.
    EXPECT_FALSE(Log::SetFile(dir / "missing-folder" / "x.log"));
    EXPECT_TRUE(capture.Contains("Cannot open log file"));
}

namespace {
// A file that cannot be opened gives an empty list, so comparisons with it fail without throwing.
// Calling back() on the result needs at least one line.
std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

// Notes reach the files and the capture as faults do; only the console tells them apart.
TEST(Log, NotesAndFaultsBothReachTheFilesAndTheCapture) {
    const auto dir = TestScratchDir();
    Log::Capture capture;
    ASSERT_TRUE(Log::SetFile(dir / "asked.log"));
    ASSERT_TRUE(Log::SetKeptFile(dir / "state" / "tesk.log"));
    Log::Info("Saving game1: balance 1000, lv 1, exp 0, expNext 100");
    Log::Write("[Warning] no picture named \"x\" in the assets");
    Log::SetFile({});
    Log::SetKeptFile({});
    const std::vector<std::string> both{"Saving game1: balance 1000, lv 1, exp 0, expNext 100",
                                        "[Warning] no picture named \"x\" in the assets"};
    EXPECT_EQ(capture.Lines(), both);
    EXPECT_EQ(FileLines(dir / "asked.log"), both);
    EXPECT_EQ(FileLines(dir / "state" / "tesk.log"), both);
}

// The console shows faults only, unless verbose.
TEST(Log, TheConsoleShowsNotesOnlyWhenVerbose) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        Log::SetVerbose(verbose);
        testing::internal::CaptureStderr();
        Log::Info("Skin text: Number");
        Log::Write("Preference store x could not write");
        const std::string console = testing::internal::GetCapturedStderr();
        // Set back before the check, so the next pass and later tests start with the quiet
        // console.
        Log::SetVerbose(false);
        EXPECT_EQ(console, verbose ? "Skin text: Number\nPreference store x could not write\n"
                                   : "Preference store x could not write\n");
    }
}

// The kept log moves aside before it passes its size, so the two files stay under twice it,
// and the newest lines are in the current file; a full log found at start moves aside at once.
TEST(Log, TheKeptLogRotatesWithinItsBound) {
    const auto dir = TestScratchDir();
    const auto file = dir / "tesk.log";
    const auto older = dir / "tesk.log.1";
    constexpr std::uintmax_t kBound = 100;
    Log::Capture capture;
    ASSERT_TRUE(Log::SetKeptFile(file, kBound));
    // The lines take 18 or 19 bytes with their newline, 940 in all, against a bound of 100, so the
    // file has to move aside several times.
    for (int i = 0; i < 50; ++i) Log::Info("line " + std::to_string(i) + " of the run");
    Log::SetKeptFile({});
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(file), kBound);
    EXPECT_LE(std::filesystem::file_size(older), kBound);
    EXPECT_EQ(FileLines(file).back(), "line 49 of the run");
    EXPECT_EQ(FileLines(older).back().rfind("line ", 0), 0u);

    // Leaves 101 bytes, one over the bound. The temporary stream closes at the end of this
    // statement, so the log finds the whole file when it opens it.
    std::ofstream(file, std::ios::trunc) << std::string(kBound, 'x') << '\n';
    ASSERT_TRUE(Log::SetKeptFile(file, kBound));
    Log::Info("a new run");
    Log::SetKeptFile({});
    EXPECT_EQ(FileLines(file), std::vector<std::string>{"a new run"});
    EXPECT_EQ(FileLines(older), std::vector<std::string>{std::string(kBound, 'x')});
}
