// The request shape every facade operation shares, against handlers of the test's own on a
// fresh thread's bus: when the work starts, how answers become the host's outcome, the lines,
// and that no failure leaves an operation.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "bus/service/Bus.hpp"
#include "facade/RequestPattern.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "foundation/text/LineText.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::facade {
namespace {

using bus::RequestMessage;
using platform::LogLevel;
using Lines = std::vector<std::string>;

// What the host has seen of one stream.
template <class T>
struct Seen {
    std::vector<T> values;
    std::vector<Failure> failures;

    explicit Seen(const Single<T>& stream) {
        stream.subscribe([this](const T& v) { values.push_back(v); },
                         [this](const Failure& f) { failures.push_back(f); });
    }
};

class RequestPatternTest : public ::testing::Test {
  protected:
    // Runs `body` on a thread of its own, so its bus starts empty.
    void onOwnThread(const std::function<void()>& body) {
        std::thread([&] {
            queue = std::make_shared<platform::headless::ManualMainQueue>();
            received.clear();
            body();
            queue->runUntilIdle();
            received.clear();
        }).join();
    }

    // Serves `topic` with `answer(request)`, given at once or, when `later`, from a turn of the
    // main queue; keeps every request it is given.
    void serve(const std::string& topic, std::function<ResponseMessage(const RequestMessage&)> answer,
               bool later = false) {
        bus::Bus::bus().subscribe(topic, [this, answer, later](const RequestMessage& request) {
            received.push_back(request);
            if (!later) return Single<ResponseMessage>::just(answer(request));
            auto pending = Single<ResponseMessage>::pending();
            queue->post([emitter = pending.second, answer, request] {
                emitter.onSuccess(answer(request));
            });
            return pending.first;
        });
    }

    Lines errorLines() const {
        Lines errors;
        for (const auto& [level, text] : log->entries()) {
            if (level == LogLevel::error) errors.push_back(text);
        }
        return errors;
    }

    platform::headless::ScopedLogCapture log;
    std::shared_ptr<platform::headless::ManualMainQueue> queue;
    std::vector<RequestMessage> received;
};

TEST_F(RequestPatternTest, IdsAreUniformSigned64BitDecimals) {
    const std::regex decimal("0|-?[1-9][0-9]{0,18}");
    int negative = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string id = getUUID();
        ASSERT_TRUE(std::regex_match(id, decimal)) << id;
        EXPECT_EQ(std::to_string(std::stoll(id)), id);
        negative += id.front() == '-' ? 1 : 0;
    }
    // Half of them, give or take: 200 fair draws fall outside 60..140 about once in 10^8.
    EXPECT_GT(negative, 60);
    EXPECT_LT(negative, 140);
    EXPECT_NE(getUUID(), getUUID());
}

// The success-testing form over answers given during the publish and later, on the main queue.
TEST_F(RequestPatternTest, SuccessTestingFormGivesTheResultOrTheAnswersOwnError) {
    const Failure refusal("El usuario no existe");
    struct Case {
        const char* name;
        std::optional<std::string> result;
        std::optional<Failure> error;
        bool later;
    };
    const std::vector<Case> cases{
        {"result now", std::string(R"({"ok":true})"), std::nullopt, false},
        {"result later", std::string("token"), std::nullopt, true},
        {"success without result", std::nullopt, std::nullopt, false},
        {"failure answer", std::nullopt, refusal, false},
        {"failure answer later", std::nullopt, refusal, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onOwnThread([&] {
            serve("getToken", [&](const RequestMessage& r) {
                return ResponseMessage(r.id(), c.result, c.error);
            }, c.later);
            log.log().clear();

            const auto stream = successTesting("getToken", BusCall{"getToken", "42", "{}"});
            ASSERT_EQ(received.size(), 1u);  // published inside the call
            EXPECT_EQ(received[0].id(), "42");
            EXPECT_EQ(received[0].headers(), "");
            EXPECT_EQ(received[0].parameters(), "{}");
            EXPECT_EQ(stream.isSettled(), !c.later);
            queue->runUntilIdle();

            // Subscribed only now: the outcome was held.
            const Seen<Text> seen(stream);
            if (c.error) {
                ASSERT_EQ(seen.failures.size(), 1u);
                EXPECT_EQ(seen.failures[0], refusal);  // the very object, so its message too
                EXPECT_EQ(log->lines(), (Lines{"ZuriRuvuvuziVuvazuza:::getToken",
                                               "Internal Error:Failure: El usuario no existe"}));
                EXPECT_EQ(errorLines(), Lines{"Internal Error:Failure: El usuario no existe"});
            } else {
                EXPECT_EQ(seen.values, std::vector<Text>{c.result});
                EXPECT_EQ(log->lines(), Lines{"ZuriRuvuvuziVuvazuza:::getToken"});
            }
            // Finished: an answer after the first is dropped.
            EXPECT_FALSE(received[0].emitter().onNext(ResponseMessage(std::string("late"))));
        });
    }
}

TEST_F(RequestPatternTest, OnlyTheFirstOutcomeReachesTheHost) {
    onOwnThread([&] {
        // Two handlers answer the same request, each during the publish.
        for (const char* text : {"uno", "dos"}) {
            serve("OPEN_MICROFRONT", [text](const RequestMessage& r) {
                return ResponseMessage(r.id(), std::string(text));
            });
        }
        AnswerHandlers<std::string> handlers;
        int answers = 0;
        handlers.next = [&](const ResponseMessage& answer, const Reply<std::string>& reply) {
            ++answers;
            reply.value(*answer.result());
            reply.fail(Failure("después del valor"));
        };
        const auto stream = ask(BusCall{"OPEN_MICROFRONT", "11111"}, handlers);

        EXPECT_EQ(answers, 2);
        const Seen<std::string> seen(stream);
        EXPECT_EQ(seen.values, std::vector<std::string>{"uno"});
        EXPECT_TRUE(seen.failures.empty());
    });
}

// Nothing leaves an operation: each way a request can go wrong fails the host's stream and
// finishes the request.
TEST_F(RequestPatternTest, RefusedPublishAndUnreadableAnswerFailTheHostsStream) {
    onOwnThread([&] {
        // The library's own topic on a thread where the library was not started says so; the
        // bus's refusal is its cause. A topic the host serves keeps the bus's words.
        const auto unserved = successTesting("logout", BusCall{"logout", "7"});
        ASSERT_NE(unserved.failure(), nullptr);
        EXPECT_EQ(unserved.failure()->messageOrNull(), "the library is not started on this thread");
        ASSERT_TRUE(unserved.failure()->cause());
        EXPECT_EQ(unserved.failure()->cause()->messageOrNull(),
                  "No topic is registered under key: logout");
        BusCall hostTopic{"TAKE_PHOTO", "XXXX"};
        hostTopic.hostServed = true;
        const auto unservedByHost = successTesting("takePhoto", hostTopic);
        ASSERT_NE(unservedByHost.failure(), nullptr);
        EXPECT_EQ(unservedByHost.failure()->messageOrNull(),
                  "No topic is registered under key: TAKE_PHOTO");

        serve("OPEN_APPLICATION", [](const RequestMessage& r) {
            return ResponseMessage(r.id(), std::string("{no es json"));
        });
        const auto unreadable = mapped<bool>(
            BusCall{"OPEN_APPLICATION", "11111"}, "respuesta Open Application:{}",
            [](const ResponseMessage&, const Reply<bool>&) -> bool {
                throw Failure("SerializationException", "Unexpected JSON token");
            });
        ASSERT_NE(unreadable.failure(), nullptr);
        EXPECT_EQ(unreadable.failure()->text(), "SerializationException: Unexpected JSON token");
        EXPECT_TRUE(received.back().emitter().isCompleted());
    });
}

TEST_F(RequestPatternTest, PassThroughAndMappedFormsEmitTheirValueWithTheirLines) {
    onOwnThread([&] {
        serve("CLOSE_APPLICATION", [](const RequestMessage& r) {
            return ResponseMessage(r.id(), std::nullopt, Failure("ya cerrada"));
        });
        const auto closed = passThrough<bool>(BusCall{"CLOSE_APPLICATION", "11111"},
                                              [](const ResponseMessage& answer) {
                                                  platform::printLine(
                                                      "respuesta Close Application:{}",
                                                      answerValue(answer.result()));
                                                  return true;
                                              });
        EXPECT_EQ(Seen<bool>(closed).values, std::vector<bool>{true});
        EXPECT_TRUE(received.back().emitter().isCompleted());

        serve("OPEN_APPLICATION", [](const RequestMessage& r) {
            return ResponseMessage(r.id(), std::string(120, 'x'));
        }, true);
        log.log().clear();
        const auto opened = mapped<bool>(
            BusCall{"OPEN_APPLICATION", "11111"}, "respuesta Open Application:{}",
            [](const ResponseMessage& answer, const Reply<bool>& reply) {
                reply.complete();
                return answer.result()->size() >= 100;
            });
        EXPECT_FALSE(opened.isSettled());
        queue->runUntilIdle();
        EXPECT_EQ(Seen<bool>(opened).values, std::vector<bool>{true});
        EXPECT_EQ(log->lines(), Lines{"respuesta Open Application:true"});
    });
}

// An answer line shows the answer's id, its JSON's keys and its error's type; what the service
// says, and the person it names, reaches no line. The id shows as written when it is the one
// the facade asked under, alone or after the topic; any other stays hidden.
TEST_F(RequestPatternTest, AnswerLinesShowAnAnswersShapeButNotItsSentences) {
    const std::string name = "Anacleta Zumárraga";
    const std::string result = R"({"name":")" + name + R"(","deliveryMedium":"EMAIL"})";
    const Failure refusal("BadResponse", name + " ya tiene cuenta");
    const auto shown = [](const auto& value) { return foundation::text::shownText("{}", value); };
    struct Case {
        ResponseMessage answer;
        bool accepted;
        Lines printed;
    };
    const Case cases[] = {
        {ResponseMessage("11111", result), true,
         {"respuesta forgotPassword:ResponseMessage(id=11111, result=" +
              shown(foundation::text::json(result)) + ", error=null)",
          shown(name)}},
        {ResponseMessage("forgotPassword11111", std::nullopt, refusal), false,
         {"respuesta forgotPassword:ResponseMessage(id=forgotPassword11111, result=null, error=" +
              shown(refusal) + ")",
          shown(refusal)}},
        {ResponseMessage("22222", std::nullopt, refusal), false,
         {"respuesta forgotPassword:ResponseMessage(id=" + shown(std::string("22222")) +
              ", result=null, error=" + shown(refusal) + ")",
          shown(refusal)}},
    };
    for (const auto& c : cases) {
        onOwnThread([&] {
            serve("forgotPassword", [&](const RequestMessage&) { return c.answer; });
            log.log().clear();
            EXPECT_EQ(Seen<bool>(SDKTarvoApi::shared().forgotPassword("ana")).values,
                      std::vector<bool>{c.accepted});
            EXPECT_EQ(log->lines(), c.printed);
            EXPECT_FALSE(log->contains("Anacleta"));
            // The refusal's type is its readable cause.
            EXPECT_TRUE(c.printed.back().starts_with(c.accepted ? "<" : "BadResponse: <"));
        });
    }
}

// Two stages: the user's name from "getUserInfo", then the operation's own request with it.
TEST_F(RequestPatternTest, TwoStageFormAddressesTheSecondRequestByTheUserName) {
    const UserNameReader readName = [](const std::string& info) {
        const auto at = info.find("\"username\":\"");
        if (at == std::string::npos) throw Failure("Field 'username' is required, but it was missing");
        const auto start = at + 12;
        return info.substr(start, info.find('"', start) - start);
    };
    struct Case {
        const char* name;
        ResponseMessage info;
        std::optional<std::string> userName;  // absent: the host's stream fails
    };
    const std::vector<Case> cases{
        {"signed in", ResponseMessage(std::nullopt, std::string(R"({"username":"ana"})")), "ana"},
        {"failure answer", ResponseMessage(std::nullopt, std::nullopt, Failure("sin sesión")), ""},
        {"unreadable info", ResponseMessage(std::nullopt, std::string("{}")), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onOwnThread([&] {
            serve("getUserInfo", [&](const RequestMessage&) { return c.info; }, true);
            serve("GET_APPLICATIONS", [](const RequestMessage& r) {
                return ResponseMessage(r.id(), "[" + *r.parameters() + "]");
            });
            const auto stream = withUserName<Text>(readName, [](const std::string& userName) {
                return successTesting("getMyApplications",
                                      BusCall{"GET_APPLICATIONS", getUUID(), userName});
            });
            EXPECT_EQ(received.size(), 1u);  // stage two waits for the name
            queue->runUntilIdle();

            const Seen<Text> seen(stream);
            EXPECT_EQ(received[0].parameters(), "");
            EXPECT_TRUE(received[0].emitter().isCompleted());
            if (c.userName) {
                ASSERT_EQ(received.size(), 2u);
                EXPECT_EQ(received[1].parameters(), *c.userName);
                EXPECT_NE(received[1].id(), received[0].id());
                EXPECT_EQ(seen.values, std::vector<Text>{"[" + *c.userName + "]"});
            } else {
                EXPECT_EQ(received.size(), 1u);
                ASSERT_EQ(seen.failures.size(), 1u);
                EXPECT_EQ(seen.failures[0].messageOrNull(),
                          "Field 'username' is required, but it was missing");
            }
        });
    }
}

}  // namespace
}  // namespace tarvo::facade
