// The tables of docs/bridge.md against the frames: the handler names each frame registers, the
// minimal bridge's operations and the minimal screen's native operations in the order each
// tries them, and for each operation that the arguments the guide lists are accepted and that
// it publishes on the topic, with the request id, that the guide names (or on none).

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "MarkdownTable.hpp"
#include "minimalviewframe/configuration/MinimalWorld.hpp"
#include "minimalviewframe/view/NativeOperations.hpp"
#include "minimalviewframe/view/WebViewImpl.hpp"
#include "viewframe/view/WebViewImpl.hpp"

namespace tarvo {
namespace {

// The cells of each row `| "NAME" | ... |` of the table under the headings `section` (##) and
// `table` (###); the first cell without its quotes.
std::vector<std::vector<std::string>> tableUnder(const std::string& section,
                                                 const std::string& table) {
    std::ifstream file(std::string(TARVO_SOURCE_DIR) + "/docs/bridge.md");
    std::vector<std::vector<std::string>> rows;
    std::string h2, h3, line;
    while (std::getline(file, line)) {
        if (line.rfind("## ", 0) == 0) h2 = line.substr(3), h3.clear();
        if (line.rfind("### ", 0) == 0) h3 = line.substr(4);
        if (h2 != section || h3 != table || line.rfind("| \"", 0) != 0) continue;
        std::vector<std::string> cells = testing::tableCells(line);
        cells.front() = cells.front().substr(1, cells.front().size() - 2);
        rows.push_back(cells);
    }
    return rows;
}

std::vector<std::string> firstCells(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.front());
    return names;
}

template <class Names>
std::vector<std::string> asStrings(const Names& names) {
    return {std::begin(names), std::end(names)};
}

TEST(BridgeGuideTest, HandlerTablesAreTheNamesEachFrameRegisters) {
    EXPECT_EQ(firstCells(tableUnder("Classic frame", "Handlers")),
              asStrings(viewframe::WebViewImpl::kMessageNames));
    EXPECT_EQ(firstCells(tableUnder("Minimal frame", "Handlers")),
              asStrings(minimalviewframe::WebViewImpl::kMessageNames));
}

TEST(BridgeGuideTest, OperationTablesAreTheBridgesAndTheScreensOwnInTheirOrder) {
    EXPECT_EQ(firstCells(tableUnder("Minimal frame", "Operations")),
              asStrings(minimalviewframe::JavascriptInjector::operationNames()));
    // The row of any other name is not quoted, so it is not among the rows read.
    EXPECT_EQ(firstCells(tableUnder("Minimal frame",
                                    "Native operations (\"executeViewFunctionality\")")),
              asStrings(minimalviewframe::NativeOperations::operationNames()));
}

// `args` for an operation from the keys its row lists: integers 1, booleans true, whole numbers
// "5", texts "x"; "{}" for an operation without keys.
std::string argsFrom(const std::string& cell) {
    static const std::regex key(R"(`(\w+)`\??( \(([^)]*)\))?)");
    std::string out;
    for (std::sregex_iterator it(cell.begin(), cell.end(), key), end; it != end; ++it) {
        const std::string note = (*it)[3];
        const std::string value = note.find("integer") != std::string::npos   ? "1"
                                  : note.find("boolean") != std::string::npos ? "true"
                                  : note.find("whole number") != std::string::npos
                                      ? "\"5\""
                                      : "\"x\"";
        out += (out.empty() ? "{\"" : ",\"") + (*it)[1].str() + "\":" + value;
    }
    return out.empty() ? "{}" : out + "}";
}

// Each operation, with arguments made from its row, publishes exactly on the row's topic with
// the row's request id, or on nothing; and the page gets its answer, never a reading failure.
TEST(BridgeGuideTest, EachOperationTakesTheListedArgumentsAndPublishesOnTheListedTopic) {
    const auto rows = tableUnder("Minimal frame", "Operations");
    ASSERT_EQ(rows.size(), 29u);
    const std::regex topicCell(R"re(^"(\w+)" \((\d+)\))re");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.front());
        ASSERT_EQ(row.size(), 4u);
        std::smatch topic;
        const bool publishes = std::regex_search(row[2], topic, topicCell);
        if (!publishes) {
            EXPECT_EQ(row[2].rfind("none", 0), 0u) << row[2];
        }
        minimalviewframe::testing::onFreshBus([&] {
            minimalviewframe::testing::MinimalWorld world;
            std::vector<std::string> published;
            if (publishes) {
                world.serve(topic[1], [&](const bus::RequestMessage& request) {
                    published.push_back(request.id());
                    return minimalviewframe::testing::MinimalWorld::answering(
                        std::string("{}"))(request);
                });
            }
            const std::string envelope = minimalviewframe::testing::MinimalWorld::envelope(
                row.front(), argsFrom(row[1]));
            EXPECT_EQ(world.post(envelope), std::nullopt);
            world.queue.runUntilIdle();
            EXPECT_EQ(published, publishes ? std::vector<std::string>{topic[2]}
                                           : std::vector<std::string>{});
            ASSERT_FALSE(world.scripts().empty()) << envelope;
            EXPECT_EQ(world.scripts().front().rfind("executeReturnOperationSuccess('op-7'", 0), 0u)
                << envelope << "\n" << world.scripts().front();
        });
    }
}

}  // namespace
}  // namespace tarvo
