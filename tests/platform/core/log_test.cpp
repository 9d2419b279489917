/*
 * Checks the log through captures in memory and through a file on disk, expecting each message to
 * arrive as one line.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"

using namespace Platform;

TEST(Log, CaptureReceivesSingleLines) {
    Log::Capture outer;
    {
        Log::Capture inner;
        Log::Write("two\nlines");
        EXPECT_EQ(inner.Lines(), (std::vector<std::string>{"two lines"}));
    }
    // The inner capture has ended, and the count of one below shows that its message never reached
    // the outer capture.
    Log::Write("New Reward!");
    EXPECT_TRUE(outer.Contains("Reward"));
    EXPECT_EQ(outer.Lines().size(), 1u);
}

TEST(Log, AlsoWritesToAFile) {
    const char* tmp = std::getenv("TESK_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "log_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "game.log";
    // Only the first line is read back, so text left by an earlier run could be mistaken for this
    // one's.
    std::filesystem::remove(file);
    Log::Capture capture;
    ASSERT_TRUE(Log::SetFile(file));
    Log::Write("Rewarded: 100");
    Log::SetFile({});
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Rewarded: 100");
    EXPECT_FALSE(Log::SetFile(dir / "missing-folder" / "x.log"));
    EXPECT_TRUE(capture.Contains("Cannot open log file"));
}
