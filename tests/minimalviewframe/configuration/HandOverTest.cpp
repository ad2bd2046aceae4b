// What follows a one-time password check: the stored transfer-account text read back, handed
// to the host on "REGISTERED_AND_VERIFIED" after a success, and the check's answer given to
// the page whatever the hand-over did. The secure-state reader on its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "MinimalWorld.hpp"
#include "foundation/json/NumberText.hpp"
#include "foundation/record/Record.hpp"
#include "bus/core/domain/UnservedTopic.hpp"
#include "minimalviewframe/util/LocalStorageService.hpp"
#include "privacy/FailureForms.hpp"

namespace tarvo::minimalviewframe::testing {
namespace {

// Pins the parser on its own: the text is cut at each single space, needs at least four parts, and
// ignores what follows the fourth.
TEST(MinimalHandOver, TheStoredTextSplitsAtEverySpaceAndOnlyTrueInAnyCaseIsTrue) {
    struct Case {
        const char* stored;
        const char* info;  // null: no information
    };
    // Two spaces in a row make an empty part: "true  55 true" yields "true", "", "55" and "true",
    // so the country code is empty. "true 52 55" has three parts and gives no information. "yes"
    // and "1" count as false, not as errors.
    const std::vector<Case> cases = {
        {"true 52 5512345678 false",
         R"({"sucess":true,"countryCode":"52","mnd":"5512345678","hasTransferAccount":false})"},
        {"TRUE 52 55 True", R"({"sucess":true,"countryCode":"52","mnd":"55","hasTransferAccount":true})"},
        {"yes 52 55 1", R"({"sucess":false,"countryCode":"52","mnd":"55","hasTransferAccount":false})"},
        {"true  55 true", R"({"sucess":true,"countryCode":"","mnd":"55","hasTransferAccount":true})"},
        {"true 52 55  ", R"({"sucess":true,"countryCode":"52","mnd":"55","hasTransferAccount":false})"},
        {"true 52 55 true extra", R"({"sucess":true,"countryCode":"52","mnd":"55","hasTransferAccount":true})"},
        {"true 52 55", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto info = MinimalFactory::transferAccountInfo(c.stored);
        if (c.info) {
            // Guards the dereference below for the cases that expect information.
            ASSERT_TRUE(info) << c.stored;
            EXPECT_EQ(foundation::record::write(*info), c.info) << c.stored;
        } else {
            EXPECT_FALSE(info) << c.stored;
        }
    }
}

// The login side answering the check, the catalogue holding the stored text, and the host
// answering the hand-over as each case says; the page's answer and the lines are read after.
struct HandOverWorld : MinimalWorld {
    // Silent keeps the request without answering, so the page waits; Unserved subscribes no
    // handler, so the publish itself fails.
    enum class Host { Success, Error, Silent, Unserved };

    // An absent `stored` leaves GET_STATE_ENCRYPTED unserved, while an empty string is served and
    // answers with empty data: two different cases for the bridge.
    HandOverWorld(bool validated, std::optional<std::string> stored, Host host,
                  Failure hostError = Failure(std::string("host says no"))) {
        serve("validateOTPT", validated ? answering(R"({"valid":true})")
                                        : answering(std::nullopt, "Código incorrecto"));
        if (stored) {
            serve("GET_STATE_ENCRYPTED", [stored](const RequestMessage& request) {
                // The stored text is spliced in without escaping. The "state unreadable" case
                // relies on it: a leading quote closes `data` early and makes the answer invalid
                // JSON.
                return Single<ResponseMessage>::just(ResponseMessage(
                    "GET_STATE_ENCRYPTED" + request.id(),
                    R"({"id":"ana_TransferAccountInfo","data":")" + *stored + "\"}"));
            });
        }
        if (host == Host::Unserved) return;
        // The handler captures `this`, so the world has to stay where it is while anything can be
        // published. The failure is copied because the parameter ends with the constructor.
        serve("REGISTERED_AND_VERIFIED", [this, host, hostError](const RequestMessage& request) {
            // The copy lets a test answer later; it also keeps the request alive until `handOvers`
            // is cleared.
            handOvers.push_back(request);
            // A message with an id and neither result nor error counts as the host's
            // acknowledgement.
            if (host == Host::Success) request.emitter().onNext(ResponseMessage(request.id()));
            if (host == Host::Error) {
                request.emitter().onNext(ResponseMessage(request.id(), std::nullopt, hostError));
            }
            return Single<ResponseMessage>::pending().first;
        });
    }

    void validate() {
        post(envelope("validateOTPT", R"({"userName":"ana","otp":"Otp-7364","mdn":"5512345678"})"));
    }

    // Each recorded line is the topic, a space and the request's text, so cutting at the first
    // space turns `validateOTPT RequestMessage(id=14, ...` into `validateOTPT`.
    std::vector<std::string> topics() const {
        std::vector<std::string> out;
        for (const auto& r : requests) out.push_back(r.substr(0, r.find(' ')));
        return out;
    }

    std::vector<RequestMessage> handOvers;
};

const std::string kPageSuccess = R"(executeReturnOperationSuccess('op-7','{"valid":true}'))";
const std::string kPageFailure =
    R"(executeReturnOperationFailed('op-7','{"message":"Código incorrecto"}');)";

TEST(MinimalHandOver, EachCaseGivesThePageTheCheckAnswerWithItsLines) {
    using Host = HandOverWorld::Host;
    struct Case {
        const char* name;
        bool validated;
        std::optional<std::string> stored;
        Host host;
        // Only served topics are recorded, so a publish that found no handler does not appear in
        // this list.
        Lines topics;
        std::string script;
        Lines lines;  // in order, among the others
    };
    const std::string kStored = "true 52 5512345678 false";
    // The stored state is read even when the check failed, but nothing is handed over then.
    // `Verificando:true` is expected only where the host acknowledges; the other cases end in
    // false, while the page still gets success whenever the check passed.
    const std::vector<Case> cases = {
        {"check failed", false, kStored, Host::Success,
         {"validateOTPT", "GET_STATE_ENCRYPTED"}, kPageFailure,
         {"Hubo un error al validar el otp y no se enviará nada a REGISTERED_AND_VERIFIED",
          "Verificando:false"}},
        {"host acknowledges", true, kStored, Host::Success,
         {"validateOTPT", "GET_STATE_ENCRYPTED", "REGISTERED_AND_VERIFIED"}, kPageSuccess,
         {"Se envió correctamente a REGISTERED_AND_VERIFIED", "Verificando:true"}},
        {"host refuses", true, kStored, Host::Error,
         {"validateOTPT", "GET_STATE_ENCRYPTED", "REGISTERED_AND_VERIFIED"}, kPageSuccess,
         {hidden("host says no"), "No se logró enviar a REGISTERED_AND_VERIFIED",
          "Verificando:false"}},
        {"host not there", true, kStored, Host::Unserved,
         {"validateOTPT", "GET_STATE_ENCRYPTED"}, kPageSuccess,
         {"No topic is registered under key: REGISTERED_AND_VERIFIED",
          "No se logró enviar a REGISTERED_AND_VERIFIED", "Verificando:false"}},
        {"nothing stored", true, std::string(), Host::Success,
         {"validateOTPT", "GET_STATE_ENCRYPTED"}, kPageSuccess,
         {hidden("ana") + "_TransferAccountInfo:<0 bytes>",
          "El texto de la cuenta de transferencia no tiene cuatro partes; no se enviará nada a "
          "REGISTERED_AND_VERIFIED",
          "Verificando:false"}},
        {"state unreadable", true, std::string("\" broken"), Host::Success,
         {"validateOTPT", "GET_STATE_ENCRYPTED"}, kPageSuccess, {"Verificando:false"}},
        {"catalogue not there", true, std::nullopt, Host::Success, {"validateOTPT"}, kPageSuccess,
         {shown(bus::unservedTopic("GET_STATE_ENCRYPTED")), "Verificando:false"}},
    };
    for (const Case& c : cases) {
        onFreshBus([&] {
            SCOPED_TRACE(c.name);
            HandOverWorld world(c.validated, c.stored, c.host);
            world.validate();
            EXPECT_EQ(world.topics(), c.topics);
            // Comparing the whole list shows that the page was answered once, whatever happened
            // during the hand-over.
            EXPECT_EQ(world.heard(), Lines{c.script});
            const Lines lines = world.log->lines();
            // The search for each expected line starts at the previous match, which enforces the
            // order while allowing other lines between. Once one is missing the position stays at
            // the end, so the ones after it fail as well.
            auto at = lines.begin();
            for (const auto& expected : c.lines) {
                at = std::find(at, lines.end(), expected);
                EXPECT_NE(at, lines.end()) << expected << "\n" << ::testing::PrintToString(lines);
            }
            // Neither the one-time password nor the phone number, which is also part of the stored
            // text, may appear in a line.
            for (const auto& line : lines) {
                EXPECT_EQ(line.find("Otp-7364"), std::string::npos) << line;
                EXPECT_EQ(line.find("5512345678"), std::string::npos) << line;
            }
        });
    }
}

// The host's refusal prints its message alone ("null" without one), then the hand-over's end.
TEST(MinimalHandOver, AHostsRefusalPrintsItsMessage) {
    for (const auto& form : privacy::testing::failureForms()) {
        onFreshBus([&] {
            HandOverWorld world(true, "true 52 5512345678 false", HandOverWorld::Host::Error,
                                form.failure);
            world.validate();
            const Lines lines = world.log->lines();
            const auto at = std::find(lines.begin(), lines.end(), form.message);
            ASSERT_NE(at, lines.end()) << form.what << "\n" << ::testing::PrintToString(lines);
            // `at[1]` below reads the next line, so there has to be one.
            ASSERT_NE(at + 1, lines.end());
            EXPECT_EQ(at[1], "No se logró enviar a REGISTERED_AND_VERIFIED") << form.what;
        });
    }
}

TEST(MinimalHandOver, TheHandOverCarriesTheInformationUnderAFreshIdAndWaitsForTheHost) {
    onFreshBus([] {
        // The mixed-case flags also show that the text is normalised: both arrive as plain `true`
        // in the JSON.
        HandOverWorld world(true, "True 52 5512345678 TRUE", HandOverWorld::Host::Silent);
        world.validate();
        // A second check while the first still waits shows that the two hand-overs do not disturb
        // each other.
        world.validate();
        ASSERT_EQ(world.handOvers.size(), 2u);
        for (const auto& request : world.handOvers) {
            // The headers are an empty string here, not the null that the operations' own requests
            // carry.
            EXPECT_EQ(request.headers(), std::string());
            EXPECT_EQ(request.parameters(),
                      R"({"sucess":true,"countryCode":"52","mnd":"5512345678","hasTransferAccount":true})");
            EXPECT_TRUE(foundation::json::parseInt64(request.id())) << request.id();
        }
        // The payloads are equal, so the ids are what tells the two requests apart.
        EXPECT_NE(world.handOvers[0].id(), world.handOvers[1].id());
        // The page waits for the host.
        EXPECT_TRUE(world.heard().empty());
        // Only the second request is answered, so a single script must appear and the first check
        // stays open.
        world.handOvers[1].emitter().onNext(ResponseMessage());
        EXPECT_EQ(world.heard(), Lines{kPageSuccess});
        // The bridge completed that request on its first answer.
        EXPECT_FALSE(world.handOvers[1].emitter().onNext(ResponseMessage()));
        // Neither request is kept alive by the bridge once the host lets go of it: the one the
        // host never answered included.
        std::vector<foundation::rx::Emitter<ResponseMessage>::Weak> handlersSides;
        // Weak handles are taken while the requests are still held, so that their end can be
        // observed after the clear.
        for (const auto& request : world.handOvers) {
            handlersSides.push_back(request.emitter().weak());
        }
        world.handOvers.clear();
        for (const auto& side : handlersSides) EXPECT_FALSE(side.lock());
    });
}

// Feeds four prepared answers through the reader: a value, an empty value, an undeclared key and
// an error.
TEST(MinimalHandOver, TheStateReaderPublishesAtOnceAndReadsTheAnswerStrictly) {
    onFreshBus([] {
        std::vector<RequestMessage> seen;
        std::vector<ResponseMessage> answers = {
            ResponseMessage("x", R"({"id":"k","data":"stored"})"),
            ResponseMessage("x", R"({"id":"k","data":""})"),
            ResponseMessage("x", R"({"id":"k","data":"","more":1})"),
            ResponseMessage("x", std::nullopt, Failure(std::string("store locked"))),
        };
        bus::Bus::bus().subscribe("GET_STATE_ENCRYPTED", [&](const RequestMessage& request) {
            seen.push_back(request);
            // The request was just added, so the first one takes index 0. The four prepared
            // answers match the four getState calls; a further call would need another entry.
            request.emitter().onNext(answers[seen.size() - 1]);
            return Single<ResponseMessage>::pending().first;
        });
        platform::headless::ScopedLogCapture log;
        const auto stored = LocalStorageService().getState(R"(ana"\x)");
        // Published before anybody subscribed, with the key escaped.
        ASSERT_EQ(seen.size(), 1u);
        // The key `ana"\x` holds a quote and a backslash, and each gets a backslash of its own in
        // the JSON.
        EXPECT_EQ(seen[0].toString(),
                  R"(RequestMessage(id=3333, headers=, parameters={"idState":"ana\"\\x"}))");
        ASSERT_TRUE(stored.value());
        EXPECT_EQ(*stored.value(), "stored");
        EXPECT_FALSE(seen[0].emitter().onNext(ResponseMessage()));  // completed
        // Empty data is a value, not a failure; deciding that it holds no account is left to the
        // caller.
        EXPECT_EQ(*LocalStorageService().getState("k").value(), "");
        const auto undeclared = LocalStorageService().getState("k");
        ASSERT_TRUE(undeclared.failure());
        // Counted from zero, 28 is the closing brace of `{"id":"k","data":"","more":1}`, just
        // after the value of the undeclared key.
        EXPECT_EQ(undeclared.failure()->messageOrNull(),
                  "Invalid JSON at 28: Encountered an unknown key more");
        const auto refused = LocalStorageService().getState("k");
        ASSERT_TRUE(refused.failure());
        // An error answer becomes the Single's failure with its message unchanged; only the log
        // line hides it.
        EXPECT_EQ(refused.failure()->messageOrNull(), "store locked");
        // The answer's line shows the stored text and the host's id and reason hidden.
        EXPECT_TRUE(log->contains("respuesta GET_STATE_ENCRYPTED:ResponseMessage(id=" + hidden("x") +
                                  ", result=" + hidden(R"({"id":"k","data":"stored"})") +
                                  ", error=null)"));
        EXPECT_TRUE(log->contains("respuesta GET_STATE_ENCRYPTED:ResponseMessage(id=" + hidden("x") +
                                  ", result=null, error=Failure: " + hidden("store locked") + ")"));
        // Covers all captured lines, not just the two compared above.
        EXPECT_FALSE(log->contains("stored"));
    });
}

// A reader whose request nobody answers must not keep it: the request goes with the handler
// that could still answer it, here at once (the handler keeps nothing).
TEST(MinimalHandOver, AStateRequestNobodyAnswersIsLetGo) {
    onFreshBus([] {
        std::vector<foundation::rx::Emitter<ResponseMessage>::Weak> requests;
        bus::Bus::bus().subscribe("GET_STATE_ENCRYPTED", [&](const RequestMessage& request) {
            // Only a weak handle is kept, so the handler itself does not prolong the request's
            // life.
            requests.push_back(request.emitter().weak());
            return Single<ResponseMessage>::pending().first;
        });
        const auto stored = LocalStorageService().getState("k");
        ASSERT_EQ(requests.size(), 1u);
        // `stored` is still in scope and open, so the check after this one shows that a waiting
        // reader does not own the request.
        EXPECT_FALSE(stored.value());
        EXPECT_FALSE(requests[0].lock()) << "the unanswered request is still alive";
    });
}

}  // namespace
}  // namespace tarvo::minimalviewframe::testing
