// The topic tables of docs/host-guide.md against what the library registers: the same topics,
// as many as registered, the catalogue's answer-id forms and the identity topics' parameter
// rule; and its quick start against the example that scripts/check-install builds and runs.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DocText.hpp"
#include "MarkdownTable.hpp"
#include "appmanagement/catalogue/configuration/CatalogueTopics.hpp"
#include "bus/BusTestSupport.hpp"
#include "bus/service/Bus.hpp"
#include "corefunctionality/configuration/CoreFunctionalityFactory.hpp"
#include "login/configuration/LoginFactory.hpp"
#include "login/periphery/service/LoginModule.hpp"
#include "platform/FailingHttpClient.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace tarvo {
namespace {

// Checks a documentation page against the running library, so that the page cannot drift from the
// code unnoticed. Each table test first parses its section into rows, then starts the library's
// topic groups on a separate thread and compares the row count with the subscriptions that group
// made. Inside that run it sends a request to every documented topic and holds the answer against
// the row's cells. The quick-start test needs no library start: it compares fenced blocks of the
// page with the example's files, character for character.
struct Row {
    std::string topic;
    std::vector<std::string> cells;  // after the topic
};

// The rows of the table under `heading`: lines "| "TOPIC" | cell | ... |".
std::vector<Row> tableUnder(const std::string& heading) {
    std::ifstream file(std::string(TARVO_SOURCE_DIR) + "/docs/host-guide.md");
    std::vector<Row> rows;
    bool inSection = false;
    std::string line;
    while (std::getline(file, line)) {
        // A heading of any level ends the section unless it equals the wanted one in full, so a
        // subheading also cuts the table off.
        if (line.rfind("#", 0) == 0) inSection = line == heading;
        // The header and separator rows are passed over because their first cell does not open
        // with a quote.
        if (!inSection || line.rfind("| \"", 0) != 0) continue;
        const std::vector<std::string> cells = testing::tableCells(line);
        // Drops the two quotes: a first cell of 5 characters, "abc" with its quotes, gives
        // substr(1, 3), which is abc.
        Row row{cells.front().substr(1, cells.front().size() - 2), {}};
        row.cells.assign(cells.begin() + 1, cells.end());
        rows.push_back(row);
    }
    return rows;
}

using bus::testing::subscriptionsSoFar;

class HostGuideTest : public ::testing::Test {
protected:
    // The library's three starts on a fresh thread's bus, against a backend that never answers
    // but with a transport failure; `body` runs there after each start's count is taken.
    void run(const std::function<void()>& body) {
        // The thread is joined before run returns, so capturing by reference is sound and the
        // counts can be read afterwards. A fatal assertion in the body leaves only the body, so
        // the steps after it still run.
        std::thread([&] {
            queue = std::make_shared<platform::headless::ManualMainQueue>();
            auto failing = [q = queue] {
                return std::make_shared<testing::FailingHttpClient>(q, "no backend here");
            };
            appmanagement::CatalogueEnvironment catalogue;
            catalogue.httpClient = failing();
            catalogue.mainQueue = queue;
            catalogue.keychain = std::make_shared<platform::headless::InMemorySecureKeyValueStore>();
            catalogue.config.dataDirectory = directory.path();
            // Each reading adds one subscription that later readings see, and the subtractions
            // below allow for it. Say the first reading is 0 and the groups make 5, 3 and 2: the
            // next readings are 6, 10 and 13, giving 6-1=5, 10-1-5-1=3 and 13-1-5-3-2=2. Another
            // reading in between, or a different order of starts, would shift the results.
            const int before = subscriptionsSoFar() + 1;  // the probe's own
            appmanagement::startCatalogueTopics(catalogue);
            catalogueCount = subscriptionsSoFar() - before;

            auto login = std::make_shared<login::LoginEnvironment>();
            login->applicationDispatcher =
                std::make_shared<platform::MainThreadDispatcher>("login", queue);
            login->httpClient = failing();
            login::LoginModule::install(login);
            login::LoginFactory::shared().initLoginServiceFactory();
            identityCount = subscriptionsSoFar() - before - catalogueCount - 1;

            auto core = std::make_shared<corefunctionality::CoreFunctionalityEnvironment>();
            core->applicationDispatcher =
                std::make_shared<platform::MainThreadDispatcher>("core", queue);
            core->httpClient = failing();
            corefunctionality::CoreFunctionalityFactory::shared()
                .initCoreFunctionalityServiceFactory(core);
            coreCount = subscriptionsSoFar() - before - catalogueCount - identityCount - 2;

            body();
            // Work still queued runs while the login environment is installed; only then is it
            // replaced by null.
            queue->runUntilIdle();
            login::LoginModule::install(nullptr);
        }).join();
    }

    // The first answer to a request, waiting for it within the queue's bound.
    std::optional<bus::ResponseMessage> ask(const std::string& topic,
                                            std::optional<std::string> parameters) {
        // Shared with the subscriber, so an answer that comes after the wait has ended still has
        // somewhere to be written.
        auto answer = std::make_shared<std::optional<bus::ResponseMessage>>();
        bus::RequestMessage request("A1", std::nullopt, std::move(parameters));
        bus::Bus::bus().publishAsync(topic, request).subscribe(
            [answer](const bus::ResponseMessage& r) {
                if (!*answer) *answer = r;
            });
        // The result of the wait is not looked at: when the bound passes without an answer, the
        // optional stays empty and callers assert on it. The queue exists only once run has begun,
        // so ask belongs inside its body.
        queue->runUntil([answer] { return answer->has_value(); });
        return *answer;
    }

    testing::TempDirectory directory;
    platform::headless::ScopedLogCapture log;
    std::shared_ptr<platform::headless::ManualMainQueue> queue;
    // Set by run before it calls the body; zero until then.
    int catalogueCount = 0;
    int identityCount = 0;
    int coreCount = 0;
};

TEST_F(HostGuideTest, CatalogueTableHoldsEveryRegisteredTopicWithItsAnswerIdForm) {
    const auto rows = tableUnder("### Catalogue topics");
    run([&] {
        // The count catches a registered topic that the table leaves out; the requests below catch
        // a row whose topic does not answer. Neither check is enough without the other.
        EXPECT_EQ(catalogueCount, static_cast<int>(rows.size()));
        for (const auto& row : rows) {
            // Guards the index below, and also catches a stray pipe, which would split one cell
            // into two.
            ASSERT_EQ(row.cells.size(), 4u) << row.topic;
            const std::string& form = row.cells[2];
            ASSERT_TRUE(form == "topic + id" || form == "id") << row.topic << ": " << form;
            // Without parameters every catalogue topic answers its error under its answer id.
            const auto answer = ask(row.topic, std::nullopt);
            ASSERT_TRUE(answer) << row.topic;
            EXPECT_TRUE(answer->error()) << row.topic;
            // For a topic T, the form "topic + id" expects TA1 and the form "id" expects plain A1.
            EXPECT_EQ(answer->id(), (form == "id" ? "" : row.topic) + "A1") << row.topic;
        }
    });
}

TEST_F(HostGuideTest, IdentityTableHoldsEveryRegisteredTopicWithItsParameterRule) {
    const auto rows = tableUnder("### Identity topics");
    run([&] {
        EXPECT_EQ(identityCount, static_cast<int>(rows.size()));
        for (const auto& row : rows) {
            ASSERT_EQ(row.cells.size(), 3u) << row.topic;
            const std::string& parameters = row.cells[0];
            const bool required = parameters.rfind("required", 0) == 0;
            // Only the start of the cell counts, so explanation may follow it. Other wording fails
            // here instead of passing as "not required".
            ASSERT_TRUE(required || parameters.rfind("trimmed", 0) == 0 ||
                        parameters.rfind("not read", 0) == 0)
                << row.topic << ": " << parameters;
            const auto answer = ask(row.topic, std::nullopt);
            ASSERT_TRUE(answer) << row.topic;
            EXPECT_EQ(answer->id(), "A1") << row.topic;
            // A required text that is absent is an error without a message, and only then.
            const bool missingParameters = answer->error() && !answer->error()->message();
            EXPECT_EQ(missingParameters, required) << row.topic;
        }
    });
}

TEST_F(HostGuideTest, CoreFunctionTableHoldsEveryRegisteredTopic) {
    const auto rows = tableUnder("### Core-function topics");
    run([&] {
        EXPECT_EQ(coreCount, static_cast<int>(rows.size()));
        for (const auto& row : rows) {
            ASSERT_EQ(row.cells.size(), 3u) << row.topic;
            // Sends an empty object instead of no parameters. Only the arrival and the id of the
            // answer are checked, so an error answer passes too.
            const auto answer = ask(row.topic, "{}");
            ASSERT_TRUE(answer) << row.topic;
            EXPECT_EQ(answer->id(), "A1") << row.topic;
        }
    });
}

using testing::fileText;

// The body of the first fenced block of `language` under `heading` (a "## " line).
std::string fencedBlockUnder(const std::string& heading, const std::string& language) {
    std::ifstream file(std::string(TARVO_SOURCE_DIR) + "/docs/host-guide.md");
    std::string line, block;
    bool inSection = false, inBlock = false;
    while (std::getline(file, line)) {
        // Tested before headings, so a line of the block that starts with "## " stays content.
        if (inBlock) {
            if (line == "```") return block;
            // Every line gets a newline, so the example file must end with one to compare equal.
            block += line + "\n";
        } else if (line.rfind("## ", 0) == 0) {
            // Deeper headings such as "### " do not match this prefix and leave the section open.
            inSection = line == heading;
        } else if (inSection && line == "```" + language) {
            inBlock = true;
        }
    }
    // Reached when the heading or block is absent, or the fence is never closed.
    return {};
}

TEST(HostGuideQuickStartTest, ShowsTheExampleThatCheckInstallBuildsAndRuns) {
    const std::string main = fileText("examples/quick-start/main.cpp");
    // Without this, an unreadable example would equal the empty text returned for a missing block.
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(fencedBlockUnder("## Quick start", "cpp"), main);
    EXPECT_EQ(fencedBlockUnder("## Quick start", "cmake"),
              fileText("examples/quick-start/CMakeLists.txt"));
}

}  // namespace
}  // namespace tarvo
