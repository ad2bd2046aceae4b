// The OCR round of the ID-card scan screen against the loopback mock's OCR route and the real
// identity topics: the request, the answer's two kinds, the profile, the host's two topics, and
// every failure leaving the user a way on. The screen is a stand-in of what the scan screen
// implements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OcrRoundFixture.hpp"
#include "bus/core/domain/UnservedTopic.hpp"
#include "camera/IdCardOcr.hpp"
#include "camera/OcrProfile.hpp"
#include "foundation/text/LineText.hpp"
#include "foundation/text/LineText.hpp"
#include "sdktarvo/camera/IneModel.hpp"

namespace tarvo::camera {
namespace {

using mockbackend::Answer;
using mockbackend::OcrRoutes;

using foundation::text::shownText;

// The line of a topic the host does not serve.
std::string unservedLine(const char* topic) {
    // Built with the same helpers the failure is described with, so the expected line follows the
    // topic's message and the way shownText presents it, with no wording copied into the tests.
    return "===Error=" + shownText("{}", foundation::text::messageOf(bus::unservedTopic(topic)));
}

// What the scan screen shows, as the OCR round leaves it.
class ScreenStandIn final : public OcrScreen {
  public:
    std::string imageFront() const override { return front; }
    std::string tarvoId() const override { return "ana"; }
    void setConfirmationButtonsEnabled(bool enabled) override { buttonsOn = enabled; }
    void endLoader() override { ++loaderDismissals; }
    void setErrorInfo(const std::string& text) override { errorInfo = text; }
    void showAlertView() override { ++alerts; }
    std::string parentControllerDescription() const override { return "<HostController: 0x1>"; }

    std::string front;
    // Starts true so that a false at the end proves the round switched the buttons off, and a true
    // right after start() shows it has not yet done so.
    bool buttonsOn = true;
    // A count, not a flag: sendAndSettle waits for it to pass zero, and the tests then require
    // exactly one, so a second dismissal in the same round would fail them.
    int loaderDismissals = 0;
    std::string errorInfo;
    int alerts = 0;
};

// A PNG's first bytes, base64: the mock's OCR route reads a card from it.
std::string pngBase64() {
    // The length is passed because the bytes contain NULs: without it the string would stop at the
    // first one, after 8 of the 16 bytes.
    return mockbackend::base64(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
}

const platform::FixedOffsetTimeZone kUtc{std::chrono::minutes(0)};

// The OCR round with the screen's stand-in.
class IdCardOcrTest : public testing::OcrRoundFixture {
  protected:
    void startWorld(bool withIdentity = true, bool hostServes = true) {
        serveBackends(withIdentity, hostServes);
        screen = std::make_shared<ScreenStandIn>();
        screen->front = pngBase64();
        // Comes last so that lines logged by the set-up are dropped; the success test compares the
        // log's first four lines with the round's own.
        log.log().clear();
    }

    // Reads the screen member at the moment of the call, so startWorld must have run. An empty
    // origin means the mock backend; any other value is used as given.
    std::shared_ptr<IdCardOcr> ocr(std::string origin = "") {
        IdCardOcrEnvironment environment;
        environment.httpClient = std::make_shared<tarvo::testing::CountingHttpClient>(traffic, queue);
        environment.mainQueue = queue;
        environment.ocrOrigin = origin.empty() ? backend.baseUrl() : origin;
        // kUtc has static storage and was not created with new, so the shared pointer gets a
        // deleter that does nothing.
        environment.timeZone = std::shared_ptr<const platform::TimeZone>(&kUtc, [](auto*) {});
        return std::make_shared<IdCardOcr>(environment, screen);
    }

    // Starts the round as "Continuar" does and lets every request and task finish.
    void sendAndSettle(const std::shared_ptr<IdCardOcr>& round) {
        round->start();
        // The task waits for a later turn of the main queue.
        EXPECT_TRUE(screen->buttonsOn);
        // The success and failure cases here all expect the loader to be dismissed, which makes it
        // the one signal that suits every outcome.
        queue->runUntil([&] { return screen->loaderDismissals > 0; });
        // A dismissed loader alone does not show that all requests are done. settle gets the same
        // traffic counter as the HTTP client built in ocr(), so counts of requests and host
        // messages are checked only after this.
        EXPECT_TRUE(tarvo::testing::settle(*queue, *traffic));
    }

    void expectNoIdentityInLog() { expectNoIdentityIn(log.log()); }

    std::shared_ptr<ScreenStandIn> screen;
};

TEST_F(IdCardOcrTest, SendsTheFrontPhotoStoresTheProfileAndTellsTheHost) {
    run([&] {
        startWorld();
        sendAndSettle(ocr());

        const auto posted = sent("/dev/dunamor/data");
        // Fatal because the next lines index posted[0]. It leaves only the enclosing lambda.
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].method, "POST");
        EXPECT_EQ(posted[0].query, "id=ine");
        // Compared whole, so an additional field, such as the user's id, would fail the test.
        EXPECT_EQ(posted[0].body, R"({"id":")" + pngBase64() + R"("})");
        EXPECT_EQ(posted[0].header("Content-Type"), "application/json");
        // nullopt means the header is absent, which is stricter than its being sent empty.
        EXPECT_EQ(posted[0].header("x-api-key"), std::nullopt);
        EXPECT_EQ(posted[0].header("Authorization"), std::nullopt);

        const auto profile = sent("/dev/profile");
        ASSERT_EQ(profile.size(), 1u);
        EXPECT_NE(profile[0].body.find(R"("fathersName":"FALSO")"), std::string::npos)
            << profile[0].body;
        // Comparing the whole list also rules out a second or a different message to the host.
        EXPECT_EQ(host, std::vector<std::string>{
                            R"(CONFIRMATION_PROFILE_UPDATE xxxx-11 '' {"status":"OK"})"});
        // The host closes the screen: the confirmation buttons stay off, nothing is shown.
        EXPECT_FALSE(screen->buttonsOn);
        EXPECT_EQ(screen->loaderDismissals, 1);
        EXPECT_EQ(screen->alerts, 0);

        const auto lines = log->lines();
        // Only the opening lines have a fixed order here; the closing line is looked for anywhere
        // in the log.
        const std::vector<std::string> firstLines(lines.begin(), lines.begin() + 4);
        // The card's values are personal, so the log is expected to hold the form shownText gives
        // the answer, not the answer itself.
        const std::string answer = shownText("{}", std::string(OcrRoutes::kFakeCard));
        EXPECT_EQ(firstLines, (std::vector<std::string>{"---------send To OCR------------1",
                                                        "---------http------------1",
                                                        "---------json------------1",
                                                        "t case data: " + answer}));
        EXPECT_TRUE(log->contains("---------End send To OCR------------<HostController: 0x1>"));
        expectNoIdentityInLog();
    });
}

TEST_F(IdCardOcrTest, EveryFailureLeavesAWayOn) {
    struct Case {
        const char* name;
        // Runs after startWorld and before the round is created; null when the case is set up by
        // its flags alone.
        std::function<void()> arrange;
        bool identity = true;
        bool hostServes = true;
        bool unreachable = false;
        // What the user is left with: the confirmation buttons on, or the unreadable-photo
        // dialog with its error line; and what the host heard.
        bool buttonsOn;
        bool unreadable;
        // Compared exactly: an empty list means the host must hear nothing.
        std::vector<std::string> host;
        // The failure line, when the case has one: its readable cause, the answer hidden.
        std::string logged = {};
    };
    const std::string bad = R"(CONFIRMATION_PROFILE_UPDATE xxxx-11 '' {"status":"BAD"})";
    // Returns a function instead of scripting at once, because the table is built before any case
    // has its world. The answer is captured by value since the returned function outlives this
    // call's parameter.
    const auto ocrAnswer = [this](Answer answer) -> std::function<void()> {
        return [this, answer] { backend.script("POST", "/dev/dunamor/data", answer); };
    };
    // The stage of the failure decides what is left. With no answer, or a 404 or 500, the buttons
    // come back so the same photo can be sent again. A 200 that yields no card opens the dialog
    // and leaves the buttons off. When the card was read but the profile or the host's topic
    // fails, the buttons come back too, and a failed profile also tells the host BAD.
    const Case cases[] = {
        {"404", ocrAnswer(Answer::json(404, "{}")), true, true, false, true, false, {},
         "sendToOCR: the OCR service answered 404 " + shownText("{}", std::string("{}"))},
        {"500", ocrAnswer(Answer::text(500, "boom")), true, true, false, true, false, {},
         "sendToOCR: the OCR service answered 500 " + shownText("{}", std::string("boom"))},
        {"refused", nullptr, true, true, true, true, false, {},
         "sendToOCR: no answer from the OCR service: Couldn't connect to server"},
        {"not JSON", ocrAnswer(Answer::text(200, "<html>")), true, true, false, false, true, {},
         "converterStringToJsonObject: unreadable OCR answer (" +
             shownText("{}", std::string("<html>")) + "): "},
        {"empty body", ocrAnswer(Answer::text(200, "")), true, true, false, false, true, {}},
        {"error record without mensaje",
         ocrAnswer(Answer::json(200, R"({"estatus":"0","codigoValidacion":"v"})")), true, true,
         false, false, true, {}},
        {"null card value", ocrAnswer(Answer::json(200, R"({"curp":null})")), true, true, false,
         false, true, {}},
        {"error record", ocrAnswer(Answer::json(200, OcrRoutes::kErrorRecord)), true, true, false,
         false, true, {}},
        {"photo that is not a PNG", [this] { screen->front = "bm90IGEgcG5n"; },
         true, true, false, false, true, {}},
        {"createProfile refused",
         [this] {
             // Only the profile route is overridden, so the card is still read and the failure
             // falls in the later step.
             backend.script("POST", "/dev/profile",
                              Answer::json(400, R"({"code":"x","error":"e","description":"no"})"));
         },
         true, true, false, true, false, {bad}},
        {"createProfile unserved", nullptr, false, true, false, true, false, {bad}},
        {"host topics unserved", nullptr, true, false, false, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The host's messages and the recorded requests belong to the fixture and outlive a case;
        // without clearing, one case's BAD would show up in the next.
        host.clear();
        backend.clearRequests();
        run([&] {
            startWorld(c.identity, c.hostServes);
            // Must follow startWorld, which replaces the screen and its front photo: the case that
            // changes the photo would otherwise be undone.
            if (c.arrange) c.arrange();
            sendAndSettle(ocr(c.unreachable ? "http://127.0.0.1:1" : ""));
            EXPECT_EQ(screen->loaderDismissals, 1);
            EXPECT_EQ(screen->buttonsOn, c.buttonsOn);
            EXPECT_EQ(screen->alerts, c.unreadable ? 1 : 0);
            // The empty string in the other cases checks that no error text is set when the user
            // can simply send again.
            EXPECT_EQ(screen->errorInfo,
                      c.unreadable ? "No se pudo reconocer la información de tu INE/IFE" : "");
            EXPECT_EQ(host, c.host);
            // An empty text means the case makes no claim about the log. The match is partial, so
            // the "not JSON" entry can end at the colon and leave the parser's own wording open.
            if (!c.logged.empty()) {
                EXPECT_TRUE(log->contains(c.logged)) << ::testing::PrintToString(log->lines());
            }
            // With nobody serving the topic the host list stays empty, so the log line is the
            // evidence that the round tried to publish.
            if (!c.hostServes) {
                EXPECT_TRUE(log->contains(unservedLine("CONFIRMATION_PROFILE_UPDATE")));
            }
            expectNoIdentityInLog();
        });
    }
}

TEST_F(IdCardOcrTest, ARoundKeepsItsScreenUntilItEndsAndAGoneScreenSendsNothing) {
    run([&] {
        startWorld();
        // The screen owns the round; a round under way keeps the screen until its answer.
        auto round = ocr();
        // Watches the screen without keeping it alive.
        std::weak_ptr<ScreenStandIn> watched = screen;
        round->start();
        // Moving empties the fixture's member, and the reset then drops the test's last strong
        // reference, leaving the started round as the holder. sendAndSettle cannot be used from
        // here on because it reads the screen member.
        auto kept = std::move(screen);
        kept.reset();
        queue->runUntil([&] { return !backend.requests().empty(); });
        EXPECT_TRUE(tarvo::testing::settle(*queue, *traffic));
        EXPECT_EQ(host.size(), 1u);
        // The round object is still alive at this point, so this shows that it let go of the
        // screen when it ended, not when it was destroyed.
        EXPECT_TRUE(watched.expired());

        // Gone before the round started: an error line, nothing sent.
        screen = std::make_shared<ScreenStandIn>();
        round = ocr();
        // A round that has not started does not keep its screen, so this destroys it before
        // start().
        screen.reset();
        backend.clearRequests();
        log.log().clear();
        round->start();
        // No loader or request will signal the end here, so the queue is run until it has nothing
        // left.
        queue->runUntilIdle();
        EXPECT_TRUE(tarvo::testing::settle(*queue, *traffic));
        EXPECT_TRUE(backend.requests().empty());
        EXPECT_TRUE(log->contains("sendToOCR: the ID-card scan screen is gone"));
    });
}

TEST_F(IdCardOcrTest, AnErrorRecordIsPrintedAndPublishesNothing) {
    run([&] {
        startWorld();
        const std::string sentence = "Anacleta Zumárraga no coincide";
        // The HTTP status is 200 and the 404 sits in the body, so this takes the error-record
        // path, not the failed-request one. The curp beside it does not turn the record into a
        // card.
        backend.script("POST", "/dev/dunamor/data",
                       Answer::json(200, R"({"estatus":404,"mensaje":")" + sentence +
                                             R"(","codigoValidacion":"v","curp":"C"})"));
        sendAndSettle(ocr());
        // The status token is the readable cause; the service's sentence and code stay hidden.
        EXPECT_TRUE(log->contains("response  estatus: 404"));
        EXPECT_TRUE(log->contains("response  mensaje: " + shownText("{}", sentence)));
        EXPECT_TRUE(
            log->contains("response  codigo de validacion: " + shownText("{}", std::string("v"))));
        EXPECT_FALSE(log->contains("Anacleta"));
        EXPECT_TRUE(sent("/dev/profile").empty());
        EXPECT_TRUE(host.empty());
    });
}

TEST_F(IdCardOcrTest, LeavingTheFlowTellsTheHostOnOcrRegresar) {
    run([&] {
        startWorld();
        // Static: it needs neither a round nor a screen.
        IdCardOcr::cancelOCR();
        EXPECT_EQ(host, std::vector<std::string>{"ocrRegresar xxxx-2 '' true"});
        EXPECT_TRUE(log->contains("CANCEL_OCR-->>SendToBus----- 1"));
        EXPECT_TRUE(log->contains("onNext..........."));
    });
    run([&] {
        startWorld(true, false);
        IdCardOcr::cancelOCR();
        EXPECT_TRUE(log->contains(unservedLine("ocrRegresar")));
    });
}

// The profile written from a card reading: which keys, in which order, with which values.
TEST(OcrProfileTest, ProfileTable) {
    // Goes through the model's own serializer, so the table covers the path from JSON text to
    // profile, not just the mapping.
    const auto card = [](const std::string& json) {
        return IneModelCompanion::companion().serializer().read(json, foundation::JsonReadMode::Lenient);
    };
    const platform::FixedOffsetTimeZone mexicoCity{std::chrono::minutes(-360)};
    struct Case {
        const char* name;
        std::string json;
        std::string profile;
        const platform::TimeZone* zone = &kUtc;
    };
    // Profiles are compared as text, so key order counts. Blank values are left out, while others
    // keep their spaces. Only a capital H gives "Hombre"; "h" and "M" both give "Mujer" and keep
    // their key as read. A date that cannot be read drops birthDate instead of writing 0, since 0
    // is the valid result for 1/1/1970, and earlier dates are negative: 01/01/1969 is 365 days
    // before, -31536000000 ms.
    const Case cases[] = {
        {"nothing recognised", "{}", R"({"username":"ana"})"},
        {"all seven",
         R"({"segundoApellido":"B","nombres":"N","primerApellido":"A","curp":"C","cic":"I",)"
         R"("fechaNacimiento":"15/01/1990","sexo":"H","calle":"ignored"})",
         R"({"username":"ana","mothersName":"B","name":"N","fathersName":"A","CURP":"C","INE":"I",)"
         R"("birthDate":632361600000,"gendervalue":"Hombre","genderKey":"H"})"},
        {"blank left out, spaces kept", R"({"nombres":"   ","primerApellido":" A ","sexo":"\t"})",
         R"({"username":"ana","fathersName":" A "})"},
        {"escaped quote", R"({"nombres":"Ana \"La\" \\ B"})",
         R"({"username":"ana","name":"Ana \"La\" \\ B"})"},
        {"h is a woman", R"({"sexo":"h"})",
         R"({"username":"ana","gendervalue":"Mujer","genderKey":"h"})"},
        {"M", R"({"sexo":"M"})", R"({"username":"ana","gendervalue":"Mujer","genderKey":"M"})"},
        {"UTC-6", R"({"fechaNacimiento":"15/01/1990"})",
         R"({"username":"ana","birthDate":632383200000})", &mexicoCity},
        {"another layout", R"({"fechaNacimiento":"1990-01-15"})", R"({"username":"ana"})"},
        {"not in the calendar", R"({"fechaNacimiento":"31/02/1990"})", R"({"username":"ana"})"},
        {"before 1970", R"({"fechaNacimiento":"01/01/1969"})",
         R"({"username":"ana","birthDate":-31536000000})"},
        {"the epoch", R"({"fechaNacimiento":"1/1/1970"})", R"({"username":"ana","birthDate":0})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(profileJson(card(c.json), "ana", *c.zone), c.profile) << c.name;
    }
    // Birth dates are local midnight in milliseconds, and midnight at UTC-6 comes six hours after
    // midnight UTC: 6 × 3,600,000 = 21,600,000.
    EXPECT_EQ(632383200000 - 632361600000, 21'600'000);
}

}  // namespace
}  // namespace tarvo::camera
