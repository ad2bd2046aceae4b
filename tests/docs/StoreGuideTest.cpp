// The host's code that docs/store.md shows is examples/consumer's, which scripts/check-install
// builds from the staged install and runs: what the page shows compiles against the install.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "DocText.hpp"

namespace tarvo {
namespace {

// The text's lines without their indentation.
std::vector<std::string> unindentedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        const auto start = line.find_first_not_of(' ');
        lines.push_back(start == std::string::npos ? "" : line.substr(start));
    }
    return lines;
}

TEST(StoreGuideTest, EveryCodeBlockIsTheConsumersOwn) {
    const auto consumer = unindentedLines(testing::fileText("examples/consumer/main.cpp"));
    ASSERT_FALSE(consumer.empty());
    const auto blocks = testing::fencedBlocks(testing::fileText("docs/store.md"), "cpp");
    // The state reads, the missing row and the windowless host's wait.
    EXPECT_EQ(blocks.size(), 3u);
    for (const auto& block : blocks) {
        const auto lines = unindentedLines(block);
        EXPECT_NE(std::search(consumer.begin(), consumer.end(), lines.begin(), lines.end()),
                  consumer.end())
            << block;
    }
}

}  // namespace
}  // namespace tarvo
