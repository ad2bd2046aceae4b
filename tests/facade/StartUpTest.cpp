// The library's start-up: the real steps on a fresh thread's bus over a temp database, and the
// guards with steps of the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bus/BusTestSupport.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "facade/StartSteps.hpp"
#include "facade/StartUp.hpp"
#include "foundation/text/LineText.hpp"
#include "foundation/text/LineText.hpp"
#include "login/periphery/service/LoginModule.hpp"
#include "platform/FailingHttpClient.hpp"
#include "platform/ImageLimits.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace tarvo::facade {
namespace {

using bus::testing::subscriptionsSoFar;
using foundation::Failure;
using platform::LogLevel;
using Lines = std::vector<std::string>;

const Lines kBanner{
    "**********************************************",
    "**********************************************",
    "**********************************************",
    "******************SDKTARVOAPI-V.24_07_2020(09:31) 1.0.44 QA****************************",
    "**********************************************",
    "**********************************************",
    "**********************************************",
};

class StartUpTest : public ::testing::Test {
  protected:
    // Runs `body` on a thread of its own, so its bus starts empty, with start settings that
    // need no backend and the log captured from there on.
    void onOwnThread(const std::function<void(StartSettings&)>& body) {
        std::thread([&] {
            auto queue = std::make_shared<platform::headless::ManualMainQueue>();
            StartSettings settings;
            settings.config.dataDirectory = directory.path();
            settings.config.apiGatewayKey = "start-up-key";
            settings.config.organizationId = "0123456789ab-5f0c2a9e-7d1b-4c3e-9a8f-2b6d4e1c0a7f";
            settings.config.staticFilesOrigin = "https://static.example.test";
            settings.mainQueue = queue;
            settings.secureStore = std::make_shared<platform::headless::InMemorySecureKeyValueStore>();
            settings.newHttpClient = [queue] {
                return std::make_shared<tarvo::testing::FailingHttpClient>(queue, "no backend here");
            };
            log.log().clear();
            body(settings);
            queue->runUntilIdle();
            login::LoginModule::install(nullptr);
        }).join();
    }

    // The error lines, once the banner has been checked: the failures the guards printed.
    Lines failureLines() const {
        const Lines lines = log->lines();
        EXPECT_GE(lines.size(), kBanner.size());
        if (lines.size() >= kBanner.size()) {
            EXPECT_EQ(Lines(lines.begin(), lines.begin() + kBanner.size()), kBanner);
        }
        Lines errors;
        for (const auto& [level, text] : log->entries()) {
            if (level == LogLevel::error) errors.push_back(text);
        }
        return errors;
    }

    tarvo::testing::TempDirectory directory;
    platform::headless::ScopedLogCapture log;
};

TEST_F(StartUpTest, FirstRunServesEveryTopicAndALaterRunOnlySaysSo) {
    onOwnThread([&](StartSettings& settings) {
        StartUp startUp;
        appmanagement::DBHelper helper(directory.path());
        EXPECT_FALSE(startUp.initialized());
        const int before = subscriptionsSoFar() + 1;

        const InitResult first = startUp.run({}, libraryStartSteps(helper, settings));

        EXPECT_TRUE(first.ok()) << first.failure->text();
        EXPECT_TRUE(startUp.initialized());
        EXPECT_EQ(subscriptionsSoFar() - before, 28 + 20 + 4);
        EXPECT_TRUE(std::filesystem::exists(helper.databasePath()));
        EXPECT_EQ(failureLines(), Lines{});

        log.log().clear();
        const int registered = subscriptionsSoFar();
        const InitResult second = startUp.run({}, libraryStartSteps(helper, settings));
        EXPECT_TRUE(second.ok());
        EXPECT_EQ(subscriptionsSoFar(), registered + 1);  // the probe's own
        EXPECT_EQ(log->lines(), Lines{StartUp::kAlreadyStarted});
    });
}

TEST_F(StartUpTest, UnopenableDatabaseStopsAtTheTokenStoreWithoutTheCoreFunctions) {
    // A regular file where the database's directory should be.
    std::ofstream(directory.path() / "blocked") << "not a directory";
    onOwnThread([&](StartSettings& settings) {
        StartUp startUp;
        appmanagement::DBHelper helper(directory.path() / "blocked");
        const int before = subscriptionsSoFar() + 1;

        const InitResult result = startUp.run({}, libraryStartSteps(helper, settings));

        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.failure->messageOrNull(), "No fué posible almacenar el token");
        EXPECT_EQ(subscriptionsSoFar() - before, 20);  // the identity topics only
        const Lines rest = failureLines();
        ASSERT_EQ(rest.size(), 1u);
        // The host hears the root cause too, not only the token that could not be kept; the
        // line is that cause's message as lines show it (the path it names stays hidden).
        ASSERT_TRUE(result.failure->cause());
        const std::string cause = result.failure->cause()->messageOrNull();
        EXPECT_NE(cause.find("Cannot create directory"), std::string::npos) << cause;
        EXPECT_EQ(rest[0], foundation::text::shownText(
                               "{}", foundation::text::messageOf(*result.failure->cause())));
        EXPECT_EQ(rest[0].find((directory.path() / "blocked").string()), std::string::npos);
        EXPECT_EQ(result.reason(), "No fué posible almacenar el token: " + cause);
        EXPECT_NE(result.reason().find((directory.path() / "blocked").string()), std::string::npos);
        EXPECT_TRUE(startUp.initialized());

        // A later run answers the same failure, the very object.
        log.log().clear();
        const InitResult again = startUp.run({}, libraryStartSteps(helper, settings));
        EXPECT_EQ(again.failure, result.failure);
        EXPECT_EQ(log->lines(), Lines{StartUp::kAlreadyStarted});
    });
}

// The guards, with the real steps where they show it and the test's own where a real step
// cannot be made to fail that way. A guard's line is the failure's message: the library's own
// words as they stand, an outside one hidden.
TEST_F(StartUpTest, GuardsPrintEachFailureRunTheRestAndFailAtTheEnd) {
    struct Case {
        const char* name;
        std::function<void()> failingCoreStep;
        Lines failureLines;
    };
    const std::vector<Case> cases{
        {"core step fails", [] { throw Failure("IllegalStateException", "sin pasarela"); },
         {"sin pasarela"}},
        {"failure without a message", [] { throw Failure(); }, {"null"}},
        {"failure with an empty message", [] { throw Failure(std::string()); }, {"<0 bytes>"}},
        {"foreign exception", [] { throw std::runtime_error("roto"); },
         {foundation::text::shownText("{}", std::string("roto"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onOwnThread([&](StartSettings& settings) {
            StartUp startUp;
            appmanagement::DBHelper helper(directory.path() / c.name);
            auto steps = libraryStartSteps(helper, settings);
            steps.back() = c.failingCoreStep;
            const int before = subscriptionsSoFar() + 1;

            const InitResult result = startUp.run({}, steps);

            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.failure->messageOrNull(), StartUp::kFailedMessage);
            EXPECT_EQ(subscriptionsSoFar() - before, 28 + 20);  // nothing rolled back
            EXPECT_EQ(failureLines(), c.failureLines);
        });
    }
}

TEST_F(StartUpTest, EveryStepRunsAfterAnEarlierOneFailedButARefusedPublishStopsTheRest) {
    StartUp collecting;
    Lines ran;
    const InitResult collected = collecting.run(
        {}, {[&] { ran.push_back("a"); throw Failure("uno"); },
             [&] { ran.push_back("b"); throw Failure("dos"); }, [&] { ran.push_back("c"); }});
    EXPECT_EQ(ran, (Lines{"a", "b", "c"}));
    EXPECT_EQ(collected.failure->messageOrNull(), StartUp::kFailedMessage);
    EXPECT_EQ(failureLines(), (Lines{"uno", "dos"}));

    log.log().clear();
    StartUp refused;
    ran.clear();
    const Failure refusal("No topic is registered under key: SET_STATE_ENCRYPTED");
    const InitResult stopped = refused.run(
        {}, {[&] { ran.push_back("a"); throw refusal; }, [&] { ran.push_back("b"); }});
    EXPECT_EQ(ran, Lines{"a"});
    EXPECT_EQ(stopped.failure, refusal);
    EXPECT_EQ(failureLines(), Lines{});

    // Stopped after an earlier step failed: the earlier failure is the cause, the first of all.
    log.log().clear();
    StartUp stoppedLater;
    const Failure root("IllegalArgumentException", "raíz");
    const InitResult later = stoppedLater.run(
        {}, {[&] { throw root; }, [&] { throw Failure("segunda"); }, [&] { throw refusal; }});
    EXPECT_EQ(later.failure->messageOrNull(), refusal.messageOrNull());
    EXPECT_EQ(later.failure->cause(), root);
    EXPECT_EQ(collected.failure->cause()->messageOrNull(), "uno");
    // Both outcomes keep the library's words readable on log lines.
    EXPECT_EQ(later.failure->shownMessage(), refusal.messageOrNull());
    EXPECT_EQ(collected.failure->shownMessage(), StartUp::kFailedMessage);
}

// What the facade answers on a thread the library was not started on.
void toldNotStartedHere() {
    EXPECT_FALSE(StartUp::process().startedOnThisThread());
    const auto refused = SDKTarvoApi::shared().login("ana", "secreta");
    ASSERT_NE(refused.failure(), nullptr);
    EXPECT_EQ(refused.failure()->messageOrNull(), "the library is not started on this thread");
}

TEST_F(StartUpTest, SettingsLogSinkReceivesTheBannerImageLimitsApplyAndTheFlagFollowsTheStart) {
    // The one test of the process's own start-up: the flag is false until it runs.
    EXPECT_FALSE(ValidateInitialized::shared().initialized());
    std::thread::id startingThread;
    onOwnThread([&](StartSettings& settings) {
        Lines received;
        settings.log = LogSettings{[&](LogLevel, std::string_view text) {
                                       received.emplace_back(text);
                                   },
                                   platform::LogThreshold::info};
        settings.config.images = {.maxPixels = 1234, .maxSide = 99};
        appmanagement::DBHelper helper(directory.path());
        const InitResult result = SDKTarvoApi::shared().initSDK(helper, settings);
        platform::setLogSink({}, platform::LogThreshold::info);
        EXPECT_EQ(platform::installedImageLimits().maxPixels, 1234u);
        EXPECT_EQ(platform::installedImageLimits().maxSide, 99u);

        EXPECT_TRUE(result.ok());
        ASSERT_GE(received.size(), kBanner.size());
        EXPECT_EQ(Lines(received.begin(), received.begin() + kBanner.size()), kBanner);
        EXPECT_TRUE(ValidateInitialized::shared().initialized());

        // The facade on another thread finds no library there, and says that.
        EXPECT_TRUE(StartUp::process().startedOnThisThread());
        std::thread(toldNotStartedHere).join();
        startingThread = std::this_thread::get_id();
    });
    // Nor is any later thread taken for the starting one once that has ended, though the
    // system hands its id on to later threads.
    for (int later = 0; later < 3; ++later) {
        std::thread([&] {
            SCOPED_TRACE(std::this_thread::get_id() == startingThread ? "the ended thread's id"
                                                                      : "an id of its own");
            toldNotStartedHere();
        }).join();
    }
}

TEST_F(StartUpTest, MissingMainQueueFailsEachStepInsteadOfTheProcess) {
    onOwnThread([&](StartSettings& settings) {
        StartUp startUp;
        appmanagement::DBHelper helper(directory.path());
        settings.mainQueue = nullptr;
        const InitResult result = startUp.run({}, libraryStartSteps(helper, settings));
        EXPECT_EQ(result.failure->messageOrNull(), StartUp::kFailedMessage);
        EXPECT_EQ(failureLines(), Lines(3, "The start settings carry no main queue"));
        EXPECT_EQ(result.reason(), std::string(StartUp::kFailedMessage) +
                                       ": The start settings carry no main queue");
    });
}

}  // namespace
}  // namespace tarvo::facade
