// The catalogue topics' failure lines, for each step a failure can come from: where it was
// caught, then the failure's message ("null" without one), then its cause whole ("null"
// without one); and the topic answers the failure as its error.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "appmanagement/catalogue/configuration/CatalogueTopic.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "privacy/FailureForms.hpp"

namespace tarvo::appmanagement {
namespace {

using foundation::Failure;
using foundation::rx::Single;
using Lines = std::vector<std::string>;

// Crosses three places of failure with each failure form, once bare and once as the cause of
// another failure. Every combination must give an answer carrying that very failure, and exactly
// three log lines.
TEST(CatalogueFailureLines, EachStepPrintsWhereThenTheMessageThenTheCause) {
    struct Step {
        const char* what;
        std::string line;
        // Serves the request with a request step and an answer step, one of which fails with
        // the given failure.
        std::function<Single<bus::ResponseMessage>(const CatalogueTopic&,
                                                   const bus::RequestMessage&, const Failure&)>
            serve;
    };
    using Answer = std::function<std::string(const std::string&)>;
    // Builds a topic's two steps from small lambdas, so that each case below differs only in the
    // step that fails.
    const auto serveWith = [](const CatalogueTopic& topic, const bus::RequestMessage& request,
                              std::function<Single<std::string>()> requestStep, Answer answerStep) {
        return topic.serve<std::string>(request, requestStep, [answerStep](const std::string& v) {
            // The id "ok" belongs to a successful answer only; the failures checked below must
            // come back under the request's id instead.
            return bus::ResponseMessage("ok", answerStep(v));
        });
    };
    const std::vector<Step> steps = {
        {"request step", "algo fallo en VALIDATE_FUNCTIONAL_ACCESS dentro del subscribe",
         [&](const CatalogueTopic& topic, const bus::RequestMessage& request, const Failure& f) {
             // Throws before there is any stream, which is why the expected line ends in
             // "subscribe".
             return serveWith(
                 topic, request, [f]() -> Single<std::string> { throw f; },
                 [](const std::string& v) { return v; });
         }},
        {"answer step", "algo fallo en VALIDATE_FUNCTIONAL_ACCESS dentro del Single",
         [&](const CatalogueTopic& topic, const bus::RequestMessage& request, const Failure& f) {
             // The request step succeeds with "r", and the failure is thrown while the answer is
             // being built from it.
             return serveWith(
                 topic, request, [] { return Single<std::string>::just("r"); },
                 [f](const std::string&) -> std::string { throw f; });
         }},
        {"operation's stream", "algo fallo en VALIDATE_FUNCTIONAL_ACCESS dentro del Single",
         [&](const CatalogueTopic& topic, const bus::RequestMessage& request, const Failure& f) {
             // The request step returns normally and the failure travels inside its stream, so it
             // is logged at the same place as a failing answer step.
             return serveWith(
                 topic, request, [f] { return Single<std::string>::error(f); },
                 [](const std::string& v) { return v; });
         }},
    };
    // With this choice of answer id the topic answers under the bare request id, "A1", with no
    // topic name in front.
    const CatalogueTopic topic("VALIDATE_FUNCTIONAL_ACCESS", CatalogueTopic::AnswerId::Id);
    const bus::RequestMessage request("A1", "", "{}");
    for (const Step& step : steps) {
        for (const auto& form : privacy::testing::failureForms()) {
            SCOPED_TRACE(std::string(step.what) + ", " + form.what);
            for (const bool caused : {false, true}) {
                // Uncaused, the form is the failure itself; caused, it sits beneath an IOException
                // whose message is "read failed".
                const Failure failure =
                    caused ? Failure("IOException", "read failed", form.failure) : form.failure;
                // A new capture for each combination, so the exact comparison below sees no lines
                // of an earlier one.
                platform::headless::ScopedLogCapture log;
                std::optional<bus::ResponseMessage> answer;
                step.serve(topic, request, failure).subscribe([&](const bus::ResponseMessage& a) {
                    answer = a;
                });
                // Checked straight after subscribing, so the failure has to be answered during
                // that call.
                ASSERT_TRUE(answer);
                EXPECT_EQ(answer->id(), "A1");
                EXPECT_EQ(answer->error(), failure);
                // The message comes before the cause here, the reverse of the order BusService
                // prints. A caused failure gives "read failed" and then the form's whole text; a
                // bare one gives the form's message and then "null".
                const Lines expected = caused ? Lines{step.line, "read failed", form.text}
                                              : Lines{step.line, form.message, "null"};
                EXPECT_EQ(log->lines(), expected);
                for (const auto& [level, line] : log->entries()) {
                    EXPECT_EQ(level, platform::LogLevel::error) << line;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tarvo::appmanagement
