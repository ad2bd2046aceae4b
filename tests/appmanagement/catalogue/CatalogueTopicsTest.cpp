// The catalogue topics that the scenarios do not reach otherwise: the other list topics, the
// store-page details, and the less travelled answers of opening and closing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "CatalogueScene.hpp"
#include "appmanagement/store/SqliteFile.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::appmanagement::scenario {
namespace {

using mockbackend::Answer;
using nlohmann::json;

// Shared setup for the topic tests. The backend is declared before the catalogue fake because the
// fake registers its routes on it while being constructed.
class CatalogueTopicsTest : public ::testing::Test {
  protected:
    // Builds, uses and destroys the scene on a new thread, so each call starts with a bus that has
    // no subscribers from an earlier scene. The join keeps the by-reference captures valid and
    // lets the test read results afterwards. A failed ASSERT inside the body leaves only the body,
    // and an exception escaping it would end the process.
    void inScene(const std::function<void(CatalogueScene&)>& body) {
        std::thread thread([&] {
            CatalogueScene scene(backend.baseUrl());
            body(scene);
        });
        thread.join();
    }

    platform::headless::ScopedLogCapture log;
    mockbackend::MockBackend backend;
    FakeCatalogue catalogue{backend};
    const App recargas = listed("app-recargas", "Recargas");
    const App servicios = listed("app-servicios", "Servicios");
    const App viajes = listed("app-viajes", "Viajes");
};

TEST_F(CatalogueTopicsTest, OtherListTopicsAnswerTheBackendsLists) {
    catalogue.setUserList("ana", kOrganization, {recargas, servicios});
    catalogue.setDefaultList(kOrganization, {viajes});
    // The fake has no route for these two paths, so their answers are scripted on the backend.
    // Each path gets a different list, which shows which one was called: GET_ALL_APPLICATIONS with
    // a user yields the installed apps, and with an empty user the non-default ones.
    backend.script("POST", "/dev/sivlanID/findInstalledAppByPersonAndOrganization",
                   Answer::json(200, listJson({servicios})));
    backend.script("POST", "/dev/sivlanID/findNotDefaultAppByOrganization",
                   Answer::json(200, listJson({recargas})));
    inScene([&](CatalogueScene& scene) {
        auto installed = scene.ask("GET_ALL_APPLICATIONS", "1", request("ana", kOrganization));
        EXPECT_EQ(installed.id(), "GET_ALL_APPLICATIONS1");
        EXPECT_EQ(installed.result(), listJson({servicios}));
        auto notDefault = scene.ask("GET_ALL_APPLICATIONS", "2", request("", kOrganization));
        EXPECT_EQ(notDefault.id(), "GET_ALL_APPLICATIONS2");
        EXPECT_EQ(notDefault.result(), listJson({recargas}));

        // The backend's text as it is, under the request's id alone.
        auto text = scene.ask("GET_APPLICATIONS_STRING", "3", request("ana", kOrganization));
        EXPECT_EQ(text.id(), "3");
        EXPECT_EQ(text.result(), listJson({recargas, servicios}));

        // The signed-in user's list, fresh from the backend, for the configured organization;
        // a user without a name gets the organization's default list.
        auto cached = scene.ask("GET_APPS_CACHE", "4", std::nullopt);
        EXPECT_EQ(cached.id(), "GET_APPS_CACHE4");
        EXPECT_EQ(cached.result(), listJson({recargas, servicios}));
        scene.userInfo = R"({"sub":"s-0","username":""})";
        auto defaults = scene.ask("GET_APPS_CACHE", "5", "{}");
        // The default list comes back under the bare topic, without the request's "5", unlike the
        // user's list above, which came back under topic and id.
        EXPECT_EQ(defaults.id(), "GET_APPS_CACHE");
        EXPECT_EQ(defaults.result(), listJson({viajes}));
        EXPECT_EQ(scene.appsUpdates, 2);  // each list stored for the first time
        // The two are GET_APPLICATIONS_STRING and the first GET_APPS_CACHE. The second
        // GET_APPS_CACHE takes the default list from its own path, and the installed list has a
        // path that this text does not match.
        EXPECT_EQ(catalogue.requestsTo("getAppsByPersonAndOrganization"), 2);
    });
}

TEST_F(CatalogueTopicsTest, StorePageDetailsOrTheirMissingMessage) {
    // Store-page details are fetched through the same configuration route as launch
    // configurations, with the "basicConfiguration-" prefix as part of the key. Nothing is stored
    // for app-viajes, so its lookup gets the fake's 404.
    catalogue.setConfiguration(
        "basicConfiguration-app-recargas",
        R"({"data":{"idApp":"app-recargas","description":"Recargas de saldo","version":"1.2"}})");
    inScene([&](CatalogueScene& scene) {
        auto details = scene.ask("GET_BASIC_CONFIGURATION", "b1", appRequest("app-recargas"));
        EXPECT_EQ(details.id(), "GET_BASIC_CONFIGURATIONb1");
        ASSERT_TRUE(details.result());
        const auto page = json::parse(*details.result());
        EXPECT_EQ(page.at("description"), "Recargas de saldo");
        EXPECT_EQ(page.at("version"), "1.2");

        auto missing = scene.ask("GET_BASIC_CONFIGURATION", "b2", appRequest("app-viajes"));
        EXPECT_EQ(missing.id(), "GET_BASIC_CONFIGURATIONb2");
        EXPECT_EQ(messageOf(missing), "No se encontró datos de la aplicación.");
    });
}

// The library's own words for details it could not find show on the lines, on the details'
// line and in the error answered; a backend's message in the same place stays hidden.
TEST_F(CatalogueTopicsTest, TheMissingDetailsMessageShowsABackendsDoesNot) {
    const std::string own = "No se encontró datos de la aplicación.";
    const std::string backends = "Ana Ruiz no tiene permiso";
    // A "message" inside the data makes the whole answer an error, even though a description is
    // there too.
    catalogue.setConfiguration("basicConfiguration-app-servicios",
                               R"({"data":{"description":"Pagos","message":")" + backends + "\"}}");
    const struct {
        const char* idApp;
        std::string message;  // as the lines show it
    } cases[] = {
        {"app-viajes", own},
        {"app-servicios", platform::headless::hidden(backends)},
    };
    inScene([&](CatalogueScene& scene) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.idApp);
            // A capture for each case, hiding the fixture's, so that lines logged for the first
            // app cannot satisfy the check for the second.
            platform::headless::ScopedLogCapture log;
            auto answer = scene.ask("GET_BASIC_CONFIGURATION", "b1", appRequest(c.idApp));
            ASSERT_TRUE(answer.error());
            EXPECT_EQ(foundation::text::shownText("{}", *answer.error()), "Failure: " + c.message);
            // Contains compares whole lines, so the message must stand in this exact form; a line
            // that merely includes it is not enough.
            EXPECT_THAT(log->lines(), ::testing::Contains(R"({"message": ")" + c.message + "\"}"));
        }
    });
}

// Opening with a newly received configuration stores its hash and sets the app to "opening". Of
// the other rows, the one in "onShow" drops to "open" and keeps its instance id S1, while the
// closed one stays closed.
TEST_F(CatalogueTopicsTest, ANewConfigurationDemotesOtherShownApps) {
    catalogue.setUserList("ana", kOrganization, {recargas, servicios, viajes});
    catalogue.setConfiguration("app-recargas",
                               configurationJson("app-recargas", "h1", "", R"("name")"));
    inScene([&](CatalogueScene& scene) {
        // The list request puts the rows into the store; the reads and seeding below depend on it.
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        App shown = scene.row("app-servicios");
        shown.idOpen = "S1";
        shown.status = "onShow";
        // Written straight through the repository, so the two states exist without running an open
        // for either app.
        ASSERT_TRUE(scene.store().addIdOpen(shown));
        App closed = scene.row("app-viajes");
        closed.status = "closed";
        ASSERT_TRUE(scene.store().addIdOpen(closed));

        scene.ask("OPEN_APPLICATION", "o1", appRequest("app-recargas"));
        EXPECT_EQ(scene.row("app-recargas").status, "opening");
        EXPECT_EQ(scene.row("app-recargas").hash, "h1");
        EXPECT_EQ(scene.row("app-servicios").status, "open");
        EXPECT_EQ(scene.row("app-servicios").idOpen, "S1");
        EXPECT_EQ(scene.row("app-viajes").status, "closed");
    });
}

TEST_F(CatalogueTopicsTest, AHashWithoutATopBarOrATopBarWithoutAHashIsNoConfiguration) {
    catalogue.setUserList("ana", kOrganization, {recargas, servicios});
    // "topBar" must be in the envelope, null when there is none; without the key the read
    // fails and the cached configuration is answered instead.
    catalogue.setConfiguration(
        "app-recargas",
        R"({"id":"app-recargas","hash":"h2","data":{"topBar":null,"url":"http://127.0.0.1/otra"}})");
    // The mirror of the case above: here there is a top bar but the hash is empty, there a hash
    // with a null top bar. Either half alone must count as no configuration.
    catalogue.setConfiguration("app-servicios",
                               configurationJson("app-servicios", "", "http://127.0.0.1/otra", ""));
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        for (const char* idApp : {"app-recargas", "app-servicios"}) {
            SCOPED_TRACE(idApp);
            // The absence checks below cover this app's open only, so lines left by the list
            // request or the previous app have to go first.
            log.log().clear();
            const App before = scene.row(idApp);
            auto answer = scene.ask("OPEN_APPLICATION", "o1", appRequest(idApp));
            EXPECT_EQ(answer.id(), "o1");
            ASSERT_TRUE(answer.result());
            // The backend's configuration as received (its url, no idApp), with the message.
            const auto opened = json::parse(*answer.result());
            EXPECT_EQ(opened.at("message"), "No se encontró la configuración para la aplicación.");
            EXPECT_EQ(opened.at("url"), "http://127.0.0.1/otra");
            EXPECT_EQ(opened.at("idApp"), "");
            // The log tells the paths apart: the open must report that no configuration was found,
            // and must neither fall back to the database nor treat the backend's answer as a
            // usable one.
            EXPECT_TRUE(log->contains("no encontre conf"));
            EXPECT_FALSE(log->contains("obtener conf de la DB"));
            EXPECT_FALSE(log->contains("configuracion del servicio"));
            // The whole row is compared, so the rejected hash "h2" or url must not have been
            // stored in it.
            EXPECT_EQ(scene.row(idApp), before);
        }
    });
}

TEST_F(CatalogueTopicsTest, MicrofrontFalseAnswersAreResultsNotErrors) {
    catalogue.setUserList("ana", kOrganization, {recargas});
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        // This id is in no list, so there is no row to take a url from and the answer's url is
        // empty. The listed app below fails later, at the backend, and its answer still carries
        // the url from its row.
        auto unknown = scene.ask("OPEN_MICROFRONT", "m1", appRequest("app-nadie"));
        EXPECT_EQ(unknown.id(), "OPEN_MICROFRONTm1");
        ASSERT_TRUE(unknown.result());
        EXPECT_EQ(json::parse(*unknown.result()),
                  (json{{"status", false}, {"url", ""}, {"data", ""}}));

        // The backend has no micro-front data for a listed app.
        auto empty = scene.ask("OPEN_MICROFRONT", "m2", appRequest("app-recargas"));
        EXPECT_EQ(empty.id(), "OPEN_MICROFRONTm2");
        ASSERT_TRUE(empty.result());
        EXPECT_EQ(json::parse(*empty.result()),
                  (json{{"status", false}, {"url", recargas.url}, {"data", ""}}));
    });
}

TEST_F(CatalogueTopicsTest, AFailedCloseIsAnsweredButTheOpenInstanceStateIsGone) {
    catalogue.setUserList("ana", kOrganization, {recargas});
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        // Opens an instance by hand: the id X1 is kept as state under "maOnshow-" plus the app id,
        // which the close is expected to empty.
        scene.ask("SET_ID_OPEN_APPLICATION", "s1",
                  json{{"idApp", "app-recargas"}, {"idOpen", "X1"}}.dump());
        ASSERT_EQ(scene.store().getState("maOnshow-app-recargas"), "X1");
        // The configuration write, the close's last, fails; the instance write before it does
        // not.
        tarvo::testing::SqliteFile(scene.databasePath())
            .exec("CREATE TRIGGER refuse BEFORE UPDATE OF topBar ON application "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");

        auto closed = scene.ask("CLOSE_APPLICATION", "c1", appRequest("app-recargas"));
        EXPECT_EQ(closed.id(), "CLOSE_APPLICATIONc1");
        EXPECT_EQ(messageOf(closed), "Ocurrió un error al cerrar la aplicación");
        // The caller gets an error, yet the instance is already gone: both the state entry and the
        // row's instance id are empty, and nothing restores X1.
        EXPECT_EQ(scene.store().getState("maOnshow-app-recargas"), "");
        EXPECT_EQ(scene.row("app-recargas").idOpen, "");
    });
}

}  // namespace
}  // namespace tarvo::appmanagement::scenario
