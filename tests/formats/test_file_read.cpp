// ReadWholeFile: from where the file stands to its end, across its blocks,
// up to a limit that a file of exactly that size still meets.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formats/file_read.h"
#include "tests/support/audio_fixtures.h"

namespace {

// The cases state their sizes in blocks, so reads end both on a block boundary ("exactly_a_block")
// and a few bytes past one ("several_blocks" is 3 blocks plus 17 bytes).
constexpr size_t kBlock = size_t{64} << 10;  // the reader's block: the cases straddle it

// Each byte is computed from its offset, so a block read twice, skipped or placed at the wrong
// offset fails the comparison with file.substr below.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + i / 251);
    return bytes;
}

struct WholeFileCase {
    const char* name;
    size_t fileSize;
    long start;  // where the file stands when read
    size_t limit;
    // The outcome the case expects from ReadWholeFile.
    FileRead result;
};
void PrintTo(const WholeFileCase& c, std::ostream* os) { *os << c.name; }

class WholeFiles : public testing::TestWithParam<WholeFileCase> {};

TEST_P(WholeFiles, ReadFromTheirPositionUpToTheLimit) {
    const WholeFileCase& c = GetParam();
    const std::string file = Pattern(c.fileSize);
    FilePtr stream = FileWithBytes(file);
    ASSERT_TRUE(stream);
    ASSERT_EQ(fseek(stream.get(), c.start, SEEK_SET), 0);
    std::vector<unsigned char> bytes = {1, 2, 3};  // replaced, not added to
    ASSERT_EQ(ReadWholeFile(stream.get(), &bytes, c.limit), c.result);
    // The bytes from the position to the end: for "at_its_end", 100 - 100 = 0, so a whole read
    // gives an empty vector.
    const size_t rest = c.fileSize - static_cast<size_t>(c.start);
    if (c.result == FileRead::whole) {
        ASSERT_EQ(bytes.size(), rest);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), file.substr(static_cast<size_t>(c.start)));
    } else {
        // On a refusal only the size is bounded: the vector may hold up to one byte more than the
        // limit, room for the byte that shows the limit is passed (for "over_a_zero_limit", one
        // byte).
        EXPECT_LE(bytes.size(), c.limit + 1);
    }
}

// The limit counts from the position: "limit_counts_from_the_position" has 2 * kBlock + 5 - 5 = 2
// * kBlock bytes left under a limit of 2 * kBlock and is whole, while "a_byte_over_the_limit" has
// 2 * kBlock + 5 under 2 * kBlock + 4 and is too large.
INSTANTIATE_TEST_SUITE_P(
    ReadWholeFile, WholeFiles,
    testing::Values(WholeFileCase{"small", 100, 0, SIZE_MAX, FileRead::whole},
                    WholeFileCase{"from_where_it_stands", 100, 3, SIZE_MAX, FileRead::whole},
                    WholeFileCase{"at_its_end", 100, 100, SIZE_MAX, FileRead::whole},
                    WholeFileCase{"several_blocks", 3 * kBlock + 17, 0, SIZE_MAX, FileRead::whole},
                    WholeFileCase{"exactly_a_block", kBlock, 0, kBlock, FileRead::whole},
                    WholeFileCase{"exactly_the_limit", 2 * kBlock + 5, 0, 2 * kBlock + 5, FileRead::whole},
                    WholeFileCase{"limit_counts_from_the_position", 2 * kBlock + 5, 5, 2 * kBlock, FileRead::whole},
                    WholeFileCase{"a_byte_over_the_limit", 2 * kBlock + 5, 0, 2 * kBlock + 4, FileRead::tooLarge},
                    WholeFileCase{"over_a_small_limit", 100, 0, 10, FileRead::tooLarge},
                    WholeFileCase{"over_a_zero_limit", 1, 0, 0, FileRead::tooLarge},
                    WholeFileCase{"empty_within_a_zero_limit", 1, 1, 0, FileRead::whole}));

// A stream opened only for writing cannot be read; with the default limit the result is failed,
// and the vector, empty before, must stay empty.
TEST(ReadWholeFile, StreamThatCannotBeReadFails) {
    FILE* writeOnly = fopen("/dev/null", "w");
    ASSERT_NE(writeOnly, nullptr);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(ReadWholeFile(writeOnly, &bytes), FileRead::failed);
    EXPECT_TRUE(bytes.empty());
    fclose(writeOnly);
}

}  // namespace
