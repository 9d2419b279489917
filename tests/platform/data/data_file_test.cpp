/*
 * Checks a reader that returns a file's whole text or, when the file is over a given size, nothing
 * and one line in the caller's error list. It also checks the helpers that word sizes and nouns
 * for such lines.
 */
#include "platform/data/data_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fixtures/scratch_dir.h"

namespace {

using Platform::ReadDataFile;

// A file is read whole up to its limit, across the reader's chunks, and one
// byte more is refused; the lines name the file and its kind.
TEST(DataFile, ReadsUpToTheLimitAndRefusesOneByteMore) {
    const auto dir = TestScratchDir();
    struct Case {
        std::size_t bytes;
        std::size_t most;
        bool read;
    };
    // The pairs sit on the limit and one byte past it. An empty file counts as read and gives an
    // empty text, which is not the same as no text.
    const Case cases[] = {{0, 10, true},           {10, 10, true},          {11, 10, false},
                          {70000, 70000, true},    {70001, 70000, false},   {200000, 1 << 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes, at most " + std::to_string(c.most));
        const auto file = dir / "data.json";
        // Truncating drops the previous case's bytes, and the temporary stream closes here, so the
        // reader sees exactly c.bytes.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(c.bytes, 'x');
        std::vector<std::string> errors;
        const auto text = ReadDataFile(file, "skin catalogue", c.most, errors);
        if (c.read) {
            ASSERT_TRUE(text);
            EXPECT_EQ(*text, std::string(c.bytes, 'x'));
            EXPECT_TRUE(errors.empty());
        } else {
            EXPECT_FALSE(text);
            EXPECT_EQ(errors, std::vector<std::string>{file.string() + ": expected a skin catalogue of at most " +
                                                       Platform::DescribeBytes(c.most) + ", got a larger file"});
        }
    }
}

TEST(DataFile, SizesAndNounsAreWordedAsTheLinesSayThem) {
    EXPECT_EQ(Platform::DescribeBytes(16u << 20), "16 MiB");
    EXPECT_EQ(Platform::DescribeBytes(1u << 16), "64 KiB");
    // A size that is no whole multiple of 1024 stays in bytes, so nothing is rounded.
    EXPECT_EQ(Platform::DescribeBytes(70000), "70000 bytes");
    EXPECT_EQ(Platform::DescribeBytes(1), "1 byte");
    EXPECT_EQ(Platform::WithArticle("input script"), "an input script");
    EXPECT_EQ(Platform::WithArticle("machine file"), "a machine file");
}

}  // namespace
