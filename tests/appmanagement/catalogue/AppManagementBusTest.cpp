/*
 * Exercises application management through its bus topics: a test stores rows or sets up the
 * keychain where needed, asks a topic inside `run`, then checks the answer's id, its result or
 * error, and the log. Answer ids are part of what is pinned, because the validation topics echo
 * the request id while others put the topic name in front of it. The log is shared by the asks of
 * one test, so it is cleared wherever a later check must see only the newest lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CatalogueBusFixture.hpp"
#include "privacy/FailureForms.hpp"

namespace tarvo::appmanagement {
namespace {

using Lines = std::vector<std::string>;
constexpr char kYes[] = "{\"response\":true}";

class AppManagementBusTest : public CatalogueBusFixture {};

TEST_F(AppManagementBusTest, RequestWithoutParametersAnswersAnErrorWithoutMessage) {
    run([&] {
        auto answer = ask("VALIDATE_FUNCTIONAL_ACCESS", "A1", std::nullopt);
        EXPECT_EQ(answer.id(), "A1");
        EXPECT_FALSE(answer.result());
        ASSERT_TRUE(answer.error());
        EXPECT_FALSE(answer.error()->message());
        // The first "null" is the absent parameters. The last two belong to the failure: it has no
        // message and no cause.
        EXPECT_EQ(log->lines(),
                  (Lines{"llegando a VALIDATE_FUNCTIONAL_ACCESS dentro de subscribe", "null",
                         "ya imprimi parametros",
                         "algo fallo en VALIDATE_FUNCTIONAL_ACCESS dentro del subscribe", "null",
                         "null"}));
        // The request's three lines are information, the failure's three are errors.
        const auto entries = log->entries();
        ASSERT_EQ(entries.size(), 6u);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].first, i < 3 ? platform::LogLevel::info : platform::LogLevel::error)
                << entries[i].second;
        }

        // These topics answer under the topic name joined to the request id, so "A1" comes back as
        // "CLOSE_APPLICATIONA1", whereas the validation above echoed "A1" alone.
        EXPECT_EQ(ask("CLOSE_APPLICATION", "A1", std::nullopt).id(), "CLOSE_APPLICATIONA1");
        // Cleared so that the failure line found below can only come from the GET_APPLICATIONS
        // request.
        log.log().clear();
        EXPECT_EQ(ask("GET_APPLICATIONS", "A1", std::nullopt).id(), "GET_APPLICATIONSA1");
        EXPECT_TRUE(log->contains("algo fallo en GET_APPLICATIONS dentro de subscribe"));
    });
}

TEST_F(AppManagementBusTest, ParametersThatAreNotJsonAnswerTheReadersMessage) {
    run([&] {
        auto answer = ask("VALIDATE_RESOURCES_ACCESS", "r1", "not json");
        ASSERT_TRUE(answer.error());
        // Only a part of the text is matched, which leaves the reader free to add details such as
        // a position.
        EXPECT_NE(errorMessage(answer).find("Invalid JSON"), std::string::npos);
    });
}

TEST_F(AppManagementBusTest, FacadeFailsUntilCreated) {
    // The facade is constructed but its create step is never run, so the first use must fail with
    // the text that asks for it.
    AppManagement facade{CatalogueEnvironment{}};
    try {
        facade.getState("x");
        // FAIL records the failure and returns from the test, so the catch below does not take it
        // for the expected one.
        FAIL() << "no failure";
    } catch (const foundation::Failure& failure) {
        EXPECT_EQ(failure.messageOrNull(), "Error!!! AppManagement: Ejecute la función create");
    }
}

// One stored application with every list column filled.
App appA() {
    // Each column holds one value that a validation below looks up: "scan", "B", "card" and "f1".
    App app("A", "Alpha");
    app.functionalAccess = R"(["pay","scan"])";
    app.applicationRelated = R"(["B"])";
    app.resourceAccess = R"([{"resource":"card","data":"","requiredLoad":"true"}])";
    app.exposedFunctionalities = R"([{"id":"f1","description":"","parameters":{}}])";
    return app;
}

TEST_F(AppManagementBusTest, ValidationsAnswerTheYesAnswerOrTheirMessage) {
    store(appA());
    App bare("E", "Empty");  // a row as lists store it: every list column ""
    store(bare);

    // A present `error`, even an empty text, means that an error answer is expected; only an
    // absent one selects the yes branch.
    struct Case {
        const char* topic;
        const char* parameters;
        std::optional<std::string> error;  // absent: the yes answer
    };
    // A is the filled row, E the row with blank lists, and Z is not stored, which separates "no
    // such entry" from "no such application". "Scan" against the stored "scan" shows that case
    // matters. The "extra" key shows that unknown parameters are ignored, and leaving out
    // idResources gives the ordinary refusal instead of a missing-field failure.
    const Case cases[] = {
        {"VALIDATE_FUNCTIONAL_ACCESS", R"({"idApp":"A","functionalAccess":"scan"})", {}},
        {"VALIDATE_FUNCTIONAL_ACCESS", R"({"idApp":"A","functionalAccess":"Scan"})", ""},
        {"VALIDATE_FUNCTIONAL_ACCESS", R"({"idApp":"E","functionalAccess":"scan"})", ""},
        {"VALIDATE_FUNCTIONAL_ACCESS", R"({"idApp":"Z"})", "No se encontró la aplicación."},
        {"VALIDATE_EXPOSED_FUNCTIONALITIES",
         R"({"idApp":"A","idExposedFunctionalities":"f1"})",
         {}},
        {"VALIDATE_EXPOSED_FUNCTIONALITIES", R"({"idApp":"E","idExposedFunctionalities":"f1"})",
         "La aplicación, No cuenta con esta funcionalidad."},
        {"VALIDATE_EXPOSED_FUNCTIONALITIES", R"({"idApp":"Z"})",
         "No se encontró la aplicación a validar."},
        {"VALIDATE_APPLICATION_RELATED", R"({"idApp":"A","idRelatedApp":"B"})", {}},
        {"VALIDATE_APPLICATION_RELATED", R"({"idApp":"E","idRelatedApp":"B"})",
         "Aplicación no relacionada."},
        {"VALIDATE_APPLICATION_RELATED", R"({"idApp":"Z"})", "No se encontró la aplicación."},
        {"VALIDATE_RESOURCES_ACCESS", R"({"idApp":"A","idResources":"card","extra":1})", {}},
        {"VALIDATE_RESOURCES_ACCESS", R"({"idApp":"A"})",
         "La aplicación no tiene acceso a este recurso."},
        {"VALIDATE_RESOURCES_ACCESS", R"({"idApp":"Z"})", "No se encontró la aplicación."},
    };
    run([&] {
        for (const auto& c : cases) {
            // Names the topic and parameters in a failure report, since all the cases share the
            // same assertions.
            SCOPED_TRACE(std::string(c.topic) + " " + c.parameters);
            auto answer = ask(c.topic, "q7", c.parameters);
            EXPECT_EQ(answer.id(), "q7");
            if (c.error) {
                EXPECT_FALSE(answer.result());
                EXPECT_EQ(errorMessage(answer), *c.error);
            } else {
                EXPECT_EQ(answer.result(), kYes);
                EXPECT_FALSE(answer.error());
            }
        }
        // Blank list columns count as empty lists here, so the requests for E must not log a
        // reading error.
        EXPECT_FALSE(log->contains("Error: "));
    });
}

TEST_F(AppManagementBusTest, UnreadableStoredListsAreLoggedOrAnsweredAsErrors) {
    App broken("X", "Broken");
    broken.exposedFunctionalities = "nope";
    broken.functionalAccess = "nope";
    store(broken);
    App bare("E", "Empty");
    store(bare);
    run([&] {
        // An unreadable exposed list is logged but answered like a list without the entry, so the
        // asker cannot tell the two apart.
        auto exposed = ask("VALIDATE_EXPOSED_FUNCTIONALITIES", "1",
                           R"({"idApp":"X","idExposedFunctionalities":"f1"})");
        EXPECT_EQ(errorMessage(exposed), "La aplicación, No cuenta con esta funcionalidad.");
        EXPECT_TRUE(log->contains("Error: Invalid JSON"));

        log.log().clear();
        // A blank resource column also ends in the ordinary refusal, but this topic logs it under
        // its own marker.
        auto resources = ask("VALIDATE_RESOURCES_ACCESS", "2", R"({"idApp":"E"})");
        EXPECT_EQ(errorMessage(resources), "La aplicación no tiene acceso a este recurso.");
        auto lines = log->lines();
        auto at = std::find(lines.begin(), lines.end(), "Error:: validateResources, ");
        ASSERT_NE(at, lines.end());
        // The marker must be followed by at least two more lines.
        ASSERT_GE(lines.end() - at, 3);

        // A list column that is not JSON fails while the answer is mapped: still one answer.
        log.log().clear();
        // The functional list has no such fallback. The line ends in "dentro del Single", which
        // tells this failure from the "dentro del subscribe" one logged when the parameters are
        // missing.
        auto functional = ask("VALIDATE_FUNCTIONAL_ACCESS", "3", R"({"idApp":"X"})");
        EXPECT_EQ(functional.id(), "3");
        ASSERT_TRUE(functional.error());
        EXPECT_TRUE(log->contains("algo fallo en VALIDATE_FUNCTIONAL_ACCESS dentro del Single"));
    });
}

TEST_F(AppManagementBusTest, ExposedFunctionalitiesListOnlyAppsRelatedToTheAsker) {
    // With no application stored, the answer is an empty array and not an error.
    run([&] {
        auto none = ask("GET_APPLICATIONS_WITH_EXPOSED_FUNCTIONALITIES", "e0",
                        R"({"idExposedFunctionalities":"f1","idApp":"A"})");
        EXPECT_EQ(none.result(), "[]");
    });
    // Both applications expose f1, but only Bravo names A as related. The relation is read from
    // the exposing application's own row: this test stores no row for A, and Bravo is still
    // listed.
    App b("B", "Bravo");
    b.exposedFunctionalities = R"([{"id":"f1"}])";
    b.applicationRelated = R"(["A"])";
    store(b);
    App c("C", "Charlie");
    c.exposedFunctionalities = R"([{"id":"f1"}])";
    c.applicationRelated = "[]";
    store(c);
    run([&] {
        auto answer = ask("GET_APPLICATIONS_WITH_EXPOSED_FUNCTIONALITIES", "e1",
                          R"({"idExposedFunctionalities":"f1","idApp":"A"})");
        EXPECT_EQ(answer.id(), "e1");
        // The whole text is compared, so the key order is fixed too, and the list columns must
        // stay out of the answer.
        EXPECT_EQ(
            answer.result(),
            R"([{"id":"B","name":"Bravo","logo":"","url":"","installed":true,"category":""}])");
    });
}

TEST_F(AppManagementBusTest, PlainAndSecureStatesAreSeparateAndAnsweredAtOnce) {
    run([&] {
        // A state that was never set reads as blank data and not as an error.
        EXPECT_EQ(ask("GET_STATE", "g0", R"({"idState":"k"})").result(), R"({"id":"k","data":""})");
        // The state is itself JSON, passed as a string. It is kept as text, so the read below
        // returns it with its quotes escaped again and not as a nested object.
        auto set = ask("SET_STATE", "s1", R"({"idState":"k","state":"{\"a\":\"b\"}"})");
        EXPECT_EQ(set.id(), "SET_STATEs1");
        EXPECT_EQ(set.result(), kYes);
        // The same key "k" is now written to the secure store. The plain read that follows still
        // gives the first value, which proves that the two stores do not share keys.
        auto secure =
            ask("SET_STATE_ENCRYPTED", "tokenActual", R"({"idState":"k","state":"tok-3f9a"})");
        EXPECT_EQ(secure.id(), "SET_STATE_ENCRYPTEDtokenActual");
        EXPECT_EQ(secure.result(), kYes);

        EXPECT_EQ(ask("GET_STATE", "g1", R"({"idState":"k"})").result(),
                  R"({"id":"k","data":"{\"a\":\"b\"}"})");
        auto read = ask("GET_STATE_ENCRYPTED", "tokenActual", R"({"idState":"k"})");
        EXPECT_EQ(read.id(), "GET_STATE_ENCRYPTEDtokenActual");
        EXPECT_EQ(read.result(), R"({"id":"k","data":"tok-3f9a"})");
        // A missing state is accepted as a write, and it reads back as blank data.
        EXPECT_EQ(ask("SET_STATE", "s2", R"({"idState":"none"})").result(), kYes);
        EXPECT_EQ(ask("GET_STATE", "g2", R"({"idState":"none"})").result(),
                  R"({"id":"none","data":""})");

        // The state topics never print parameters or answers.
        EXPECT_FALSE(log->contains("tok-3f9a"));
        // Finding the arrival line shows that the secure request was logged at all, so the absence
        // of its value above means something.
        EXPECT_TRUE(log->contains("llegando a SET_STATE_ENCRYPTED dentro de subscribe"));
    });
}

TEST_F(AppManagementBusTest, SecureDefaultValueReadsAsNothingOnlyInTheSecureStore) {
    run([&] {
        // The same text goes into both stores under the same key, so any difference in the reads
        // comes from the store and not from the data.
        ask("SET_STATE_ENCRYPTED", "1", R"({"idState":"d","state":"myValueDefault"})");
        ask("SET_STATE", "2", R"({"idState":"d","state":"myValueDefault"})");
        EXPECT_EQ(ask("GET_STATE_ENCRYPTED", "3", R"({"idState":"d"})").result(),
                  R"({"id":"d","data":""})");
        EXPECT_EQ(ask("GET_STATE", "4", R"({"idState":"d"})").result(),
                  R"({"id":"d","data":"myValueDefault"})");
    });
    // The keychain does hold the text, so it is the secure read that turns it into blank data, not
    // the write that drops it.
    EXPECT_EQ(keychain->get("appsEncrypted", "d", ""), "myValueDefault");
}

TEST_F(AppManagementBusTest, RefusedSecureWriteAnswersUnderTheRequestIdAlone) {
    keychain->setRefuseWrites(true);
    run([&] {
        auto answer = ask("SET_STATE_ENCRYPTED", "tokenActual", R"({"idState":"k","state":"v"})");
        // A successful write answers as "SET_STATE_ENCRYPTEDtokenActual", but a refused one uses
        // the bare request id. A caller that waits only for the prefixed id would miss the
        // refusal.
        EXPECT_EQ(answer.id(), "tokenActual");
        EXPECT_EQ(errorMessage(answer), "Ocurrió un error al guardar el dato incriptado.");
        // Missing parameters are a different failure: GET_STATE keeps its prefix even on the
        // error.
        auto unread = ask("GET_STATE", "g", std::nullopt);
        EXPECT_EQ(unread.id(), "GET_STATEg");
        EXPECT_TRUE(unread.error());
        EXPECT_TRUE(log->contains("algo fallo en GET_STATE dentro del subscribe"));
    });
}

TEST_F(AppManagementBusTest, FavouritesAndRecentsAreKeptPerTypeAndListedWithinTheLimit) {
    run([&] {
        // Seven records, i0 to i6, are more than an unlimited request returns, so the cut shows
        // below: five without a limit, three for a limit of 3, and all seven for -1.
        for (int i = 0; i < 7; ++i) {
            const std::string record = R"({"idApp":"A","userId":"u","id":"i)" + std::to_string(i) +
                                       R"(","data":"d","type":"2"})";
            EXPECT_EQ(ask("ADD_FAVORITES", "f", record).result(), kYes);
        }
        // The recent record reuses the id i0, so removing the favourite i0 later shows whether the
        // two kinds are kept apart.
        EXPECT_EQ(
            ask("ADD_RECENT", "r", R"({"idApp":"A","userId":"u","id":"i0","data":"d"})").result(),
            kYes);
        auto count = [](const bus::ResponseMessage& answer) {
            // value_or returns a temporary whose life the reference extends to the end of the
            // lambda. An answer without a result counts as zero records.
            const std::string& text = answer.result().value_or("");
            std::size_t n = 0;
            // Records are counted by their "idApp" key; the ++at moves past the match just found,
            // or the search would find it again forever.
            for (std::size_t at = 0; (at = text.find("\"idApp\"", at)) != std::string::npos; ++at)
                ++n;
            return n;
        };
        auto favourites = ask("GET_FAVORITES", "l", R"({"idApp":"A","userId":"u"})");
        EXPECT_EQ(favourites.id(), "GET_FAVORITESl");
        EXPECT_EQ(count(favourites), 5u);
        EXPECT_EQ(count(ask("GET_FAVORITES", "l", R"({"idApp":"A","userId":"u","limit":3})")), 3u);
        EXPECT_EQ(count(ask("GET_FAVORITES", "l", R"({"idApp":"A","userId":"u","limit":-1})")), 7u);

        EXPECT_EQ(ask("REMOVE_FAVORITES", "x", R"({"idApp":"A","userId":"u","id":"i0"})").result(),
                  kYes);
        // The favourite i0 is gone by now, but the recent record with that id must remain.
        auto recents = ask("GET_RECENT", "l", R"({"idApp":"A","userId":"u"})");
        EXPECT_EQ(count(recents), 1u);
        // The match stops before the date's value, which differs from run to run; the end of the
        // record is checked separately.
        EXPECT_NE(recents.result()->find(R"("id":"i0","data":"d","date":)"), std::string::npos);
        EXPECT_NE(recents.result()->find(R"("limit":0})"), std::string::npos);
        EXPECT_EQ(ask("GET_RECENT", "l", R"({"idApp":"A","userId":"nobody"})").result(), "[]");
        // The page's record in its text form keeps its ids and counts; the user and the data
        // are hidden, the same user as the same hash.
        const std::string user = foundation::text::shownText("{}", std::string("u"));
        EXPECT_TRUE(log->contains("init addFavorites:: RecordMAImpl(idApp=A, userId=" + user +
                                  ", id=i0, data=" + platform::headless::hidden("d") +
                                  ", type=<0 bytes>, date="));
        EXPECT_TRUE(log->contains("init getFavorites:: idApp:A , userId:" + user + " , limit:0"));
    });
}

TEST_F(AppManagementBusTest, RecordCommandsRefuseMissingFields) {
    run([&] {
        // The record has no data, so the command itself refuses it with its own message, unlike
        // the missing idApp below, which the parameter reader reports.
        auto noData = ask("ADD_FAVORITES", "a", R"({"idApp":"A","userId":"u","id":"i"})");
        EXPECT_EQ(noData.id(), "ADD_FAVORITESa");
        EXPECT_EQ(errorMessage(noData),
                  "No se cuenta con los parametros requeridos para la operación.");
        // Nothing was added under this id, and removing it still answers yes; a removal does not
        // need the data field either.
        EXPECT_EQ(ask("REMOVE_RECENT", "b", R"({"idApp":"A","userId":"u","id":"i"})").result(),
                  kYes);
        // The check on the first line below needs a log that starts with the GET_RECENT request.
        log.log().clear();
        auto noApp = ask("GET_RECENT", "c", R"({"userId":"u"})");
        EXPECT_EQ(noApp.id(), "GET_RECENTc");
        EXPECT_EQ(errorMessage(noApp), "Field 'idApp' is required, but it was missing");
        // The record is read before anything is printed.
        EXPECT_EQ(log->lines().front(), "algo fallo en GET_RECENT dentro del subscribe");
    });
}

TEST_F(AppManagementBusTest, AppsCacheAnswersAnErrorWhenTheUserCannotBeRead) {
    run([&] {
        // GET_APPS_CACHE asks for the user over the bus. Nobody serves getUserInfo yet, so this
        // ask must come before the subscription below.
        auto unserved = ask("GET_APPS_CACHE", "c1", "{}");
        EXPECT_EQ(unserved.id(), "GET_APPS_CACHEc1");
        EXPECT_EQ(errorMessage(unserved), "No topic is registered under key: getUserInfo");
        EXPECT_TRUE(log->contains("algo fallo en GET_APPS_CACHE dentro del subscribe"));

        bus::Bus::bus().subscribe("getUserInfo", [](const bus::RequestMessage& r) {
            return foundation::rx::Single<bus::ResponseMessage>::just(
                bus::ResponseMessage(r.id(), R"({"sub":"s-1"})"));
        });
        auto unreadable = ask("GET_APPS_CACHE", "c2", "{}");
        EXPECT_EQ(unreadable.id(), "GET_APPS_CACHEc2");
        EXPECT_EQ(errorMessage(unreadable), "Field 'username' is required, but it was missing");
    });
}

// The catalogue's failure lines: where, the failure's message ("null" without one), then its
// cause whole.
TEST_F(AppManagementBusTest, FailureLinesShowTheMessageAloneAndTheCauseWhole) {
    run([&] {
        // The subscriber captures this by reference, so one subscription serves the whole loop:
        // assigning a new failure changes what the next ask receives. It must stay alive as long
        // as asks are made.
        foundation::Failure refusal;
        bus::Bus::bus().subscribe("getUserInfo", [&refusal](const bus::RequestMessage& r) {
            return foundation::rx::Single<bus::ResponseMessage>::just(
                bus::ResponseMessage(r.id(), std::nullopt, refusal));
        });
        for (const auto& form : privacy::testing::failureForms()) {
            refusal = form.failure;
            log.log().clear();
            EXPECT_TRUE(ask("GET_APPS_CACHE", "c1", "{}").error());
            Lines lines = log->lines();
            ASSERT_GE(lines.size(), 3u);
            // Other lines may come first, so only the last three are compared. The failure is
            // passed on directly here, with its message on the second line and "null" for the
            // absent cause.
            EXPECT_EQ(
                Lines(lines.end() - 3, lines.end()),
                (Lines{"algo fallo en GET_APPS_CACHE dentro del subscribe", form.message, "null"}))
                << form.what;

            // The same form now becomes the cause of another failure. The message line shows only
            // "read failed", and the form's full text moves to the cause line.
            refusal = foundation::Failure("IOException", "read failed", form.failure);
            log.log().clear();
            (void)ask("GET_APPS_CACHE", "c2", "{}");
            lines = log->lines();
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
                      (Lines{"algo fallo en GET_APPS_CACHE dentro del subscribe", "read failed",
                             form.text}))
                << form.what;
        }
    });
}

TEST_F(AppManagementBusTest, LaunchConfigurationTokenNeverReachesTheLog) {
    run([&] {
        const std::string configuration =
            R"({"tokenSession":"tok-77aa","topBar":null,"idApp":"A"})";
        ask("BOOT_INFORMATION", "b1", configuration);
        EXPECT_FALSE(log->contains("tok-77aa"));
        // The parameters keep their shape; the token shows as its length and hash.
        EXPECT_TRUE(
            log->contains(foundation::text::shownText("{}", platform::json(configuration))));
        // The token has eight characters, hence "<8 bytes"; the match stops at the # so that it
        // does not depend on the hash.
        EXPECT_TRUE(log->contains(R"({"tokenSession":"<8 bytes #)"));
    });
}

}  // namespace
}  // namespace tarvo::appmanagement
