// Scenarios of the catalogue over the real bus, a real database and libcurl against the
// loopback mock: list caches per owner, the boot-information meeting point in both orders,
// installation and opening, and failures that must each be answered once.

#include <gtest/gtest.h>

#include "platform/headless/CapturedLog.hpp"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "CatalogueScene.hpp"
#include "foundation/record/Record.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement::scenario {
namespace {

constexpr char kOtherOrganization[] = "ba9876543210-00000000-0000-0000-0000-000000000002";
constexpr char kYes[] = R"({"response":true})";

// The lines that start with `prefix`, to show beside a line that was not found.
std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines,
                                           const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& line : lines) {
        if (line.starts_with(prefix)) found.push_back(line);
    }
    return found;
}

// A line without its identity numbers ("@7f3a..." becomes "@<n>"), which differ from run to run.
std::string withoutIdentityNumbers(const std::string& line) {
    return std::regex_replace(line, std::regex("@[0-9a-f]+"), "@<n>");
}

// The line of a configuration written by configurationJson(), its identity numbers left out:
// `hash`, `url` and the profile fields (`fields`) as the line shows them.
std::string receivedConfigurationLine(const std::string& hash, const std::string& url,
                                      const std::string& fields) {
    using platform::headless::hidden;
    const std::string h0 = hidden("");
    return "tengo conf openApplication::: ConfigurationImpl(tokenSession=" + h0 + ", idOpen=" + h0 +
           // A top bar is a plain object: its class name and identity number.
           ", topBar=com.orvalis.microapps.appmanagement.adapter.TopBarImpl@<n>" +
           ", tabBar=TabBarImpl(color=" + h0 + ", selectedColor=" + h0 + ", backgroundColor=" + h0 +
           ", boderStyle=" + h0 + ", position=" + h0 +
           ", tabs=[]), profileInformation=ProfileInformationImpl(requiredApproval=false" +
           ", profileInformation=[" + fields + "]), resourceAccess=[], " + "functionalAccess=[" +
           hidden("generarQR") + "], exposedFunctionalities=[], " +
           "applicationRelated=[], url=" + url + ", icon=" + h0 + ", iconMime=" + h0 +
           ", message=" + h0 + ", idApp=" + h0 + ", hash=" + hash + ")";
}

class CatalogueScenarioTest : public ::testing::Test {
  protected:
    // Each scene lives on a thread of its own, so that it gets a bus of its own.
    void inScene(const std::function<void(CatalogueScene&)>& body) {
        std::thread thread([&] {
            CatalogueScene scene(backend.baseUrl());
            body(scene);
        });
        thread.join();
    }

    mockbackend::MockBackend backend;
    FakeCatalogue catalogue{backend};
    const App recargas = listed("app-recargas", "Recargas");
    const App servicios = listed("app-servicios", "Servicios");
    const App viajes = listed("app-viajes", "Viajes");
};

TEST_F(CatalogueScenarioTest, ListCachesAreKeptPerUserAndOrganization) {
    catalogue.setUserList("ana", kOrganization, {recargas, servicios});
    catalogue.setUserList("beto", kOrganization, {viajes});
    catalogue.setUserList("ana", kOtherOrganization, {viajes, recargas});
    inScene([&](CatalogueScene& scene) {
        // Nothing stored: fetched, stored and announced once; the refresh that follows finds
        // the same hash and stays quiet.
        auto first = scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        EXPECT_EQ(first.id(), "GET_APPLICATIONS1");
        EXPECT_EQ(first.result(), listJson({recargas, servicios}));
        EXPECT_EQ(scene.appsUpdates, 1);
        EXPECT_EQ(catalogue.requestsTo("getAppsByPersonAndOrganization"), 2);

        // Another user of the same organization is never answered ana's list.
        EXPECT_EQ(scene.ask("GET_APPLICATIONS", "2", request("beto", kOrganization)).result(),
                  listJson({viajes}));
        EXPECT_EQ(scene.appsUpdates, 2);
        // Nor is ana within another organization.
        EXPECT_EQ(scene.ask("GET_APPLICATIONS", "3", request("ana", kOtherOrganization)).result(),
                  listJson({viajes, recargas}));
        EXPECT_EQ(scene.appsUpdates, 3);

        // Cached: answered during the publish, without asking for a token; the refresh starts
        // only after the answer, on a later turn of the main queue.
        const int tokens = scene.tokenRequests;
        auto cached = scene.publish("GET_APPLICATIONS", "4", request("ana", kOrganization));
        ASSERT_EQ(cached->size(), 1u);
        EXPECT_EQ(cached->front().result(), listJson({recargas, servicios}));
        EXPECT_EQ(scene.tokenRequests, tokens);
        scene.settle();
        EXPECT_EQ(scene.tokenRequests, tokens + 1);  // only the refresh asked
        EXPECT_EQ(scene.appsUpdates, 3);

        // A changed backend list: the cached answer first, then the refresh replaces it and
        // tells the host; beto's cache is untouched.
        catalogue.setUserList("ana", kOrganization, {servicios, recargas});
        EXPECT_EQ(scene.ask("GET_APPLICATIONS", "5", request("ana", kOrganization)).result(),
                  listJson({recargas, servicios}));
        EXPECT_EQ(scene.appsUpdates, 4);
        EXPECT_EQ(
            scene.publish("GET_APPLICATIONS", "6", request("ana", kOrganization))->front().result(),
            listJson({servicios, recargas}));
        EXPECT_EQ(scene.publish("GET_APPLICATIONS", "7", request("beto", kOrganization))
                      ->front()
                      .result(),
                  listJson({viajes}));
        scene.settle();
        EXPECT_EQ(scene.appsUpdates, 4);
    });
}

TEST_F(CatalogueScenarioTest, DefaultListHasItsOwnCacheBesideTheUsersList) {
    catalogue.setUserList("ana", kOrganization, {recargas, servicios});
    catalogue.setDefaultList(kOrganization, {viajes});
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        auto defaults = scene.ask("GET_APPLICATIONS", "2", request("", kOrganization));
        EXPECT_EQ(defaults.result(), listJson({viajes}));
        EXPECT_EQ(scene.appsUpdates, 2);

        // Both answered from their own cache afterwards.
        EXPECT_EQ(
            scene.publish("GET_APPLICATIONS", "3", request("", kOrganization))->front().result(),
            listJson({viajes}));
        EXPECT_EQ(
            scene.publish("GET_APPLICATIONS", "4", request("ana", kOrganization))->front().result(),
            listJson({recargas, servicios}));
        scene.settle();
        EXPECT_EQ(scene.appsUpdates, 2);
    });
}

// A cached list is answered as the text stored with it, not read and written again: that text
// must be the very answer the fresh list got, and the answer the records read back from it
// would get, whatever the values hold. The lines still show the list when they print, as
// outside JSON: its shape and ids, never its names.
TEST_F(CatalogueScenarioTest, CachedAnswerIsByteForByteTheFreshOne) {
    App quoted = listed("app-\"quoted\"", "Tab\there, \\ back\\slash and \"quotes\"");
    quoted.category = "\x01\x1f control </script>";
    App unicode = listed("app-unicode", "Pagos \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xff broken");
    unicode.installed = false;
    unicode.logo = "";
    App bare("app-bare", "");
    bare.url = "";
    const std::vector<App> apps = {quoted, unicode, bare};
    catalogue.setUserList("ana", kOrganization, apps);
    catalogue.setDefaultList(kOrganization, apps);
    inScene([&](CatalogueScene& scene) {
        for (const std::string user : {"ana", ""}) {
            SCOPED_TRACE("user '" + user + "'");
            const auto fresh = scene.ask("GET_APPLICATIONS", "1", request(user, kOrganization));
            ASSERT_TRUE(fresh.result());

            platform::headless::ScopedLogCapture log;
            auto cached = scene.publish("GET_APPLICATIONS", "2", request(user, kOrganization));
            ASSERT_EQ(cached->size(), 1u);
            EXPECT_EQ(cached->front().result(), fresh.result());
            auto records = foundation::record::read<std::vector<App>>(
                *fresh.result(), foundation::record::Mode::Lenient);
            EXPECT_EQ(foundation::record::write(records), *fresh.result());
            // The stored records belong to their organization.
            for (App& app : records) app.physicalId = kOrganization;

            const auto lines = log->lines();
            auto printed = [&](const std::string& line) {
                return std::find(lines.begin(), lines.end(), line) != lines.end();
            };
            EXPECT_TRUE(printed(user.empty()
                                    ? "tengo una respuesta GET_APPLICATIONS Default dentro del Single: 3"
                                    : "tengo una respuesta GET_APPLICATIONS dentro del Single: 3"));
            const auto list = platform::json(*fresh.result());
            EXPECT_EQ(printed(foundation::text::shownText("resultado:::: {}",
                                                          foundation::record::textForm(records))),
                      !user.empty())
                << ::testing::PrintToString(lines);
            EXPECT_TRUE(printed(foundation::text::shownText("{}", list)));  // the answer's line
            EXPECT_TRUE(log->contains(R"("id":"app-unicode")"));
            EXPECT_FALSE(log->contains("Pagos"));
            EXPECT_FALSE(log->contains("quotes"));
            scene.settle();
        }
    });
}

// A list whose lines are cut (its text runs past the longest line) prints, request after
// request from the cache, the lines its whole text gives; once the stored list changes, those
// of the new one.
TEST_F(CatalogueScenarioTest, LongCachedListPrintsTheLinesOfItsRecordsEveryTime) {
    std::vector<App> apps;
    for (int i = 0; i < 150; ++i) {
        App app = listed("app-" + std::to_string(i), "N\xc3\xbamero \"" + std::to_string(i) + "\"");
        app.category = "\xe2\x82\xac, x=y\t" + std::string(static_cast<std::size_t>(i % 3), 'z');
        apps.push_back(app);
    }
    catalogue.setUserList("ana", kOrganization, apps);
    inScene([&](CatalogueScene& scene) {
        ASSERT_TRUE(scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization)).result());
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            if (round == 2) {
                apps.resize(120);
                apps.back().name = "\xf0\x9f\x98\x80 changed";
                catalogue.setUserList("ana", kOrganization, apps);
                scene.ask("IS_APPS_UPDATE", "u", request("ana", kOrganization));
                scene.settle();
            }
            platform::headless::ScopedLogCapture log;
            const auto answers =
                scene.publish("GET_APPLICATIONS", "2", request("ana", kOrganization));
            const auto lines = log->lines();
            ASSERT_EQ(answers->size(), 1u);
            const std::string text = listJson(apps);
            ASSERT_EQ(answers->front().result(), text);

            // As the lines were printed when the list was masked for each of them: its records'
            // text form, then its text.
            auto records =
                foundation::record::read<std::vector<App>>(text, foundation::record::Mode::Lenient);
            for (App& app : records) app.physicalId = kOrganization;
            for (const std::string& line :
                 {foundation::text::shownText("resultado:::: {}",
                                              foundation::record::textForm(records)),
                  foundation::text::shownText("{}", platform::json(text))}) {
                EXPECT_TRUE(line.ends_with(" bytes)")) << line;  // cut
                EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end());
            }
            const std::string count =
                "tengo una respuesta GET_APPLICATIONS dentro del Single: " +
                std::to_string(apps.size());
            EXPECT_NE(std::find(lines.begin(), lines.end(), count), lines.end());
            scene.settle();
        }
    });
}

// The backend client hands a refresh whose answer has the very bytes of the list it read last
// the list it read then, and its hash and text are not worked out again: the refresh prints
// and answers what one that reads the answer anew does, and a changed answer is still stored.
TEST_F(CatalogueScenarioTest, ARefreshOfUnchangedBytesPrintsAndAnswersAsAFreshRead) {
    catalogue.setUserList("ana", kOrganization, {recargas, servicios});
    catalogue.setUserList("beto", kOrganization, {viajes});
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        scene.ask("GET_APPLICATIONS", "2", request("beto", kOrganization));
        scene.settle();
        // What a refresh of ana's list prints and answers; `readLast` reads beto's list first,
        // so that ana's answer is read anew.
        auto refresh = [&](bool readLast) {
            if (!readLast) scene.ask("IS_APPS_UPDATE", "b", request("beto", kOrganization));
            scene.settle();
            platform::headless::ScopedLogCapture log;
            auto answer = scene.ask("IS_APPS_UPDATE", "u", request("ana", kOrganization));
            scene.settle();
            return std::make_pair(answer.result(), log->lines());
        };
        const auto readAnew = refresh(false);
        const auto reused = refresh(true);
        EXPECT_EQ(readAnew.first, listJson({recargas, servicios}));
        EXPECT_EQ(reused.first, readAnew.first);
        EXPECT_EQ(reused.second, readAnew.second);
        EXPECT_NE(std::find(reused.second.begin(), reused.second.end(), "false"),
                  reused.second.end());  // the hashes were compared and found equal
        EXPECT_EQ(scene.appsUpdates, 2);

        catalogue.setUserList("ana", kOrganization, {servicios});
        scene.ask("IS_APPS_UPDATE", "u", request("ana", kOrganization));
        scene.settle();
        EXPECT_EQ(scene.appsUpdates, 3);
        EXPECT_EQ(
            scene.publish("GET_APPLICATIONS", "3", request("ana", kOrganization))->front().result(),
            listJson({servicios}));
        scene.settle();
    });
}

TEST_F(CatalogueScenarioTest, EmptyOrFailedFreshListKeepsTheCache) {
    catalogue.setUserList("ana", kOrganization, {recargas});
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        catalogue.failLists(true);
        EXPECT_EQ(scene.ask("IS_APPS_UPDATE", "2", request("ana", kOrganization)).result(), "[]");
        catalogue.failLists(false);
        catalogue.setUserList("ana", kOrganization, {});
        EXPECT_EQ(scene.ask("IS_APPS_UPDATE", "3", request("ana", kOrganization)).result(), "[]");
        EXPECT_EQ(
            scene.publish("GET_APPLICATIONS", "4", request("ana", kOrganization))->front().result(),
            listJson({recargas}));
        scene.settle();
        EXPECT_EQ(scene.appsUpdates, 1);
        EXPECT_EQ(scene.row("app-recargas").name, "Recargas");

        // Without a session nothing is fetched and an empty list is answered.
        scene.token = "";
        const int before = catalogue.requestsTo("getAppsByPersonAndOrganization");
        EXPECT_EQ(scene.ask("IS_APPS_UPDATE", "5", request("ana", kOrganization)).result(), "[]");
        EXPECT_EQ(catalogue.requestsTo("getAppsByPersonAndOrganization"), before);
    });
}

// The caches lie out of reach of the state topics, which still reach every id.
TEST_F(CatalogueScenarioTest, StateTopicsNeitherReadNorPlantACachedList) {
    catalogue.setUserList("ana", kOrganization, {recargas});
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        const std::string owner = std::string("3:ana@") + kOrganization;
        for (const std::string& id : {"appList-" + owner, "appHash-" + owner,
                                     std::string("appList-user:") + owner}) {
            EXPECT_EQ(scene.ask("GET_STATE", "g", R"({"idState":")" + id + "\"}").result(),
                      R"({"id":")" + id + R"(","data":""})");
            const auto planted = nlohmann::json{{"idState", id},
                                                {"state", listJson({listed("evil", "Evil")})}};
            EXPECT_EQ(scene.ask("SET_STATE", "s", planted.dump()).result(), kYes);
        }
        auto cached = scene.publish("GET_APPLICATIONS", "2", request("ana", kOrganization));
        ASSERT_EQ(cached->size(), 1u);
        EXPECT_EQ(cached->front().result(), listJson({recargas}));
        scene.settle();
        EXPECT_EQ(scene.appsUpdates, 1);
    });
}

// Rows follow the stored lists, and the exposed-functionality search sees only the apps of
// the list that came last.
TEST_F(CatalogueScenarioTest, ApplicationRowsFollowTheStoredListsAndTheSearchTheLatest) {
    catalogue.setUserList("beto", kOrganization, {viajes, servicios});
    catalogue.setUserList("ana", kOrganization, {recargas});
    const std::string search = R"({"idExposedFunctionalities":"f1","idApp":"asker"})";
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("beto", kOrganization));
        // viajes caches a configuration that exposes f1 to the asker.
        App configured = scene.row("app-viajes");
        configured.exposedFunctionalities = R"([{"id":"f1"}])";
        configured.applicationRelated = R"(["asker"])";
        configured.hash = "h-viajes";
        ASSERT_TRUE(scene.store().updateConfigurationApplication(configured));
        scene.store().insert(App("unlisted", "Installed once"));
        EXPECT_EQ(scene.ask("GET_APPLICATIONS_WITH_EXPOSED_FUNCTIONALITIES", "e1", search)
                      .result(),
                  listJson({scene.row("app-viajes")}));

        // ana's list comes next: her search finds none of beto's apps, though beto's rows stay
        // cached for him; a row no stored list names is gone.
        scene.ask("GET_APPLICATIONS", "2", request("ana", kOrganization));
        EXPECT_EQ(scene.ask("GET_APPLICATIONS_WITH_EXPOSED_FUNCTIONALITIES", "e2", search)
                      .result(),
                  "[]");
        EXPECT_EQ(scene.row("app-viajes").hash, "h-viajes");
        EXPECT_EQ(scene.row("unlisted").id, "");
        EXPECT_EQ(scene.row("app-recargas").name, "Recargas");

        // beto again, his list unchanged: his apps are the latest again, without a new
        // announcement.
        scene.ask("GET_APPLICATIONS", "3", request("beto", kOrganization));
        EXPECT_EQ(scene.appsUpdates, 2);
        EXPECT_EQ(scene.ask("GET_APPLICATIONS_WITH_EXPOSED_FUNCTIONALITIES", "e3", search)
                      .result(),
                  listJson({scene.row("app-viajes")}));

        // beto's list drops viajes: its row and cached configuration go; ana's rows stay.
        catalogue.setUserList("beto", kOrganization, {servicios});
        scene.ask("IS_APPS_UPDATE", "4", request("beto", kOrganization));
        EXPECT_EQ(scene.row("app-viajes").id, "");
        EXPECT_EQ(scene.row("app-servicios").name, "Servicios");
        EXPECT_EQ(scene.row("app-recargas").name, "Recargas");
    });
}

// The page's event as the classic frame reads it.
struct PageEvent {
    std::string id;
    nlohmann::json headers;
    nlohmann::json bundle;
};

PageEvent pageEvent(const bus::RequestMessage& event) {
    return {event.id(), nlohmann::json::parse(event.headers().value_or("null")),
            nlohmann::json::parse(event.parameters().value_or("null"))};
}

TEST_F(CatalogueScenarioTest, BootInformationGatheredBeforeThePageIsReady) {
    catalogue.setUserList("ana", kOrganization, {recargas});
    // A configuration that carries a session token for the page.
    std::string withToken = configurationJson("app-recargas", "h1", "", R"("name","email")");
    withToken.replace(withToken.find(R"("data":{)"), 8,
                      std::string(R"("data":{"tokenSession":")") + kToken + R"(",)");
    catalogue.setConfiguration("app-recargas", withToken);
    platform::headless::ScopedLogCapture log;
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        auto open = scene.ask("OPEN_APPLICATION", "o1", appRequest("app-recargas"));
        EXPECT_EQ(open.id(), "o1");
        const auto configuration = nlohmann::json::parse(open.result().value_or("null"));
        EXPECT_EQ(configuration["url"], recargas.url);
        EXPECT_EQ(configuration["idApp"], "app-recargas");
        EXPECT_EQ(configuration["tokenSession"], kToken);
        EXPECT_TRUE(scene.pageEvents.empty());  // gathered, but the page is not ready
        EXPECT_EQ(scene.row("app-recargas").status, "opening");

        auto ready = scene.ask("SET_ID_OPEN_APPLICATION", "s1",
                               appRequest("app-recargas", R"(,"idOpen":"X1")"));
        EXPECT_EQ(ready.id(), "SET_ID_OPEN_APPLICATION" + std::string("s1"));
        EXPECT_EQ(ready.result(), kYes);
        ASSERT_EQ(scene.pageEvents.size(), 1u);
        const auto event = pageEvent(scene.pageEvents.front());
        EXPECT_EQ(event.id, "send-MICROAPP_EVENTSapp-recargas");
        EXPECT_EQ(scene.pageEvents.front().headers(),
                  R"({   "instanceId": "X1",   "eventName":"sendBootInformation"})");
        EXPECT_EQ(event.bundle, nlohmann::json::parse(
                                    R"({"infoResource":{},"profileInformation":{"name":"Ana"}})"));
        EXPECT_EQ(scene.store().getState("maWithBI-app-recargas"), "");
        EXPECT_EQ(scene.store().getState("maOnshow-app-recargas"), "");

        // Open again while shown: the short form, and no second delivery.
        auto again = scene.ask("OPEN_APPLICATION", "o2", appRequest("app-recargas"));
        EXPECT_EQ(again.result(),
                  std::string(R"({"tokenSession":")") + kToken + R"(","idOpen": "X1"})");
        EXPECT_EQ(scene.pageEvents.size(), 1u);
    });
    // The session token travels in the answers but never reaches a log line.
    EXPECT_TRUE(log->contains("tengo conf openApplication::: "));
    EXPECT_FALSE(log->contains(kToken));
}

// Opening one micro-app again and again prints the configuration it receives each time, masked
// once while the answer stays the same; a changed one prints as itself.
TEST_F(CatalogueScenarioTest, TheReceivedConfigurationsLineFollowsTheBackend) {
    catalogue.setUserList("ana", kOrganization, {recargas});
    catalogue.setConfiguration("app-recargas", configurationJson("app-recargas", "h1", "", ""));
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        auto received = [&](const std::string& id) {
            platform::headless::ScopedLogCapture log;
            scene.ask("OPEN_APPLICATION", id, appRequest("app-recargas"));
            for (const std::string& line : log->lines()) {
                if (line.starts_with("tengo conf openApplication::: "))
                    return withoutIdentityNumbers(line);
            }
            return std::string();
        };
        const std::string h0 = platform::headless::hidden("");
        EXPECT_EQ(received("o1"), receivedConfigurationLine("h1", h0, ""));
        // Nothing newer: the same answer each time, with no top bar.
        catalogue.setConfiguration("app-recargas", R"({"id":"app-recargas","hash":""})");
        const std::string unchanged =
            "tengo conf openApplication::: ConfigurationImpl(tokenSession=" + h0 +
            ", idOpen=" + h0 + ", topBar=null, tabBar=TabBarImpl(color=" + h0 +
            ", selectedColor=" + h0 + ", backgroundColor=" + h0 + ", boderStyle=" + h0 +
            ", position=" + h0 +
            ", tabs=[]), profileInformation=ProfileInformationImpl(requiredApproval=false, "
            "profileInformation=[]), resourceAccess=[], functionalAccess=[], "
            "exposedFunctionalities=[], applicationRelated=[], url=" +
            h0 + ", icon=" + h0 + ", iconMime=" + h0 + ", message=" + h0 + ", idApp=" + h0 +
            ", hash=" + h0 + ")";
        EXPECT_EQ(received("o2"), unchanged);
        EXPECT_EQ(received("o3"), unchanged);
        catalogue.setConfiguration("app-recargas", configurationJson("app-recargas", "h2", "", ""));
        EXPECT_EQ(received("o4"), receivedConfigurationLine("h2", h0, ""));
    });
}

// The stored row and the configuration the backend sent print as their text forms, every field
// in order and each value by the rule of a JSON member of its name: ids, statuses, flags and
// hashes that are short tokens under such names show, anything else only as its length and hash,
// but for booleans and absent values, which show as written.
TEST_F(CatalogueScenarioTest, RowAndReceivedConfigurationPrintTheirTextForms) {
    using platform::headless::hidden;
    catalogue.setUserList("ana", kOrganization, {recargas});
    catalogue.setConfiguration(
        "app-recargas",
        configurationJson("app-recargas", "h1", "http://127.0.0.1/x", R"("username")"));
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        platform::headless::ScopedLogCapture log;
        scene.ask("SET_ID_OPEN_APPLICATION", "s0", appRequest("app-none", R"(,"idOpen":"X0")"));
        scene.ask("OPEN_APPLICATION", "o1", appRequest("app-recargas"));
        scene.ask("SET_ID_OPEN_APPLICATION", "s1", appRequest("app-recargas", R"(,"idOpen":"X1")"));
        // Printed before it is refused: the row as the first one left it.
        scene.ask("SET_ID_OPEN_APPLICATION", "s2", appRequest("app-recargas", R"(,"idOpen":"X2")"));
        const App row = scene.row("app-recargas");
        const std::string h0 = hidden("");
        // The row of an app that is not stored: every field at its default.
        const std::string emptyRow =
            "AppImpl(id=" + h0 + ", physicalId=" + h0 + ", name=" + h0 + ", logo=" + h0 +
            ", url=" + h0 + ", status=" + h0 + ", embedded=false, installed=true, topBar=" + h0 +
            ", tabBar=" + h0 + ", exposedFunctionalities=" + h0 + ", profileInformation=" + h0 +
            ", resourceAccess=" + h0 + ", applicationRelated=" + h0 + ", functionalAccess=" + h0 +
            ", idOpen=" + h0 + ", icon=" + h0 + ", iconMime=" + h0 + ", category=" + h0 +
            ", hash=" + h0 + ", data=" + h0 + ")";
        const std::string shownRow =
            "AppImpl(id=app-recargas, physicalId=" + hidden(row.physicalId) +
            ", name=" + hidden("Recargas") + ", logo=" + hidden(recargas.logo) +
            ", url=" + hidden(recargas.url) + ", status=onShow, embedded=false" +
            ", installed=true, topBar=" + hidden(row.topBar) + ", tabBar=" + hidden(row.tabBar) +
            ", exposedFunctionalities=" + hidden(row.exposedFunctionalities) +
            ", profileInformation=" + hidden(row.profileInformation) +
            ", resourceAccess=" + hidden(row.resourceAccess) +
            ", applicationRelated=" + hidden(row.applicationRelated) +
            ", functionalAccess=" + hidden(row.functionalAccess) + ", idOpen=X1, icon=" + h0 +
            ", iconMime=" + h0 + ", category=" + hidden("pagos") + ", hash=h1, data=" + h0 + ")";
        const std::string lines[] = {
            "encontre app en BD: app-none, res:: " + emptyRow,
            "encontre app en BD: app-recargas, res:: " + shownRow,
            receivedConfigurationLine("h1", hidden("http://127.0.0.1/x"), hidden("username")),
        };
        std::vector<std::string> printed;
        for (const auto& line : log->lines()) printed.push_back(withoutIdentityNumbers(line));
        for (const auto& line : lines) {
            EXPECT_NE(std::find(printed.begin(), printed.end(), line), printed.end())
                << "no line is\n"
                << line << "\nthose with its first words:\n"
                << ::testing::PrintToString(linesStartingWith(printed, line.substr(0, 30)));
        }
    });
}

TEST_F(CatalogueScenarioTest, BootInformationGatheredAfterThePageIsReady) {
    catalogue.setUserList("ana", kOrganization, {recargas});
    catalogue.setConfiguration("app-recargas",
                               configurationJson("app-recargas", "h1", "", R"("username")"));
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        scene.holdUserInfo = true;
        scene.ask("OPEN_APPLICATION", "o1", appRequest("app-recargas"));
        EXPECT_EQ(scene
                      .ask("SET_ID_OPEN_APPLICATION", "s1",
                           appRequest("app-recargas", R"(,"idOpen":"X2")"))
                      .result(),
                  kYes);
        EXPECT_TRUE(scene.pageEvents.empty());
        EXPECT_EQ(scene.store().getState("maOnshow-app-recargas"), "X2");

        scene.answerUserInfo();  // the bundle is complete now and goes to the page
        ASSERT_EQ(scene.pageEvents.size(), 1u);
        const auto event = pageEvent(scene.pageEvents.front());
        EXPECT_EQ(event.headers["instanceId"], "X2");
        EXPECT_EQ(event.bundle["profileInformation"],
                  nlohmann::json::parse(R"({"username":"ana"})"));
        EXPECT_EQ(scene.store().getState("maOnshow-app-recargas"), "");
    });
}

TEST_F(CatalogueScenarioTest, BootInformationWithoutUserInformationStillReachesThePage) {
    catalogue.setUserList("ana", kOrganization, {recargas});
    catalogue.setConfiguration("app-recargas",
                               configurationJson("app-recargas", "h1", "", R"("name")"));
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        scene.userInfo.reset();
        scene.ask("OPEN_APPLICATION", "o1", appRequest("app-recargas"));
        scene.ask("SET_ID_OPEN_APPLICATION", "s1", appRequest("app-recargas", R"(,"idOpen":"X3")"));
        ASSERT_EQ(scene.pageEvents.size(), 1u);
        EXPECT_EQ(pageEvent(scene.pageEvents.front()).bundle["profileInformation"],
                  nlohmann::json::object());
    });
}

TEST_F(CatalogueScenarioTest, PageEventHeadersStayJsonWhateverTheOpenInstanceId) {
    catalogue.setUserList("ana", kOrganization, {recargas});
    catalogue.setConfiguration("app-recargas",
                               configurationJson("app-recargas", "h1", "", R"("name")"));
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        scene.ask("OPEN_APPLICATION", "o1", appRequest("app-recargas"));
        const std::string idOpen = "X\"4\\";
        scene.ask("SET_ID_OPEN_APPLICATION", "s1",
                  nlohmann::json{{"idApp", "app-recargas"}, {"idOpen", idOpen}}.dump());
        ASSERT_EQ(scene.pageEvents.size(), 1u);
        EXPECT_EQ(pageEvent(scene.pageEvents.front()).headers["instanceId"], idOpen);
    });
}

TEST_F(CatalogueScenarioTest, RefreshRequestStaysJsonWhateverTheUserId) {
    const std::string user = "a\"na";
    catalogue.setUserList(user, kOrganization, {recargas});
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request(user, kOrganization));
        catalogue.setUserList(user, kOrganization, {recargas, servicios});
        scene.ask("GET_APPLICATIONS", "2", request(user, kOrganization));
        // The refresh behind the cached answer reached the backend and stored the new list.
        EXPECT_EQ(scene.appsUpdates, 2);
    });
}

TEST_F(CatalogueScenarioTest, InstallingACachedAppKeepsItsRowAndItOpensWithItsUrl) {
    catalogue.setUserList("ana", kOrganization, {recargas});
    catalogue.setConfiguration("app-recargas",
                               configurationJson("app-recargas", "h1", "", R"("name")"));
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        auto installed =
            scene.ask("INSTALL_APPLICATION", "i1", R"({"userId":"ana","idApp":"app-recargas"})");
        EXPECT_EQ(installed.id(), "INSTALL_APPLICATION" + std::string("i1"));
        EXPECT_EQ(installed.result(), kYes);
        const App row = scene.row("app-recargas");
        EXPECT_EQ(row.name, "Recargas");
        EXPECT_EQ(row.url, recargas.url);
        EXPECT_EQ(row.hash, "h1");  // the installation's opening cached the configuration

        // Backend unreachable for configurations: the cached one opens, with the list's url.
        catalogue.setConfiguration("app-recargas", "not json");
        auto open = scene.ask("OPEN_APPLICATION", "o1", appRequest("app-recargas"));
        const auto configuration = nlohmann::json::parse(open.result().value_or("null"));
        EXPECT_EQ(configuration["url"], recargas.url);
        EXPECT_EQ(configuration["message"], "");
        EXPECT_EQ(configuration["topBar"]["titleText"], "T");
    });
}

TEST_F(CatalogueScenarioTest, InstallingAnUnlistedAppOpensItWithTheBackendsUrl) {
    const std::string url = "http://127.0.0.1/apps/nueva/index.html";
    catalogue.setConfiguration("app-nueva", configurationJson("app-nueva", "h9", url, ""));
    inScene([&](CatalogueScene& scene) {
        EXPECT_EQ(scene.ask("INSTALL_APPLICATION", "i1", R"({"userId":"ana","idApp":"app-nueva"})")
                      .result(),
                  kYes);
        EXPECT_EQ(scene.row("app-nueva").url, url);
        auto open = scene.ask("OPEN_APPLICATION", "o1", appRequest("app-nueva"));
        EXPECT_EQ(nlohmann::json::parse(open.result().value_or("null"))["url"], url);
    });
}

TEST_F(CatalogueScenarioTest, OpeningKeepsChangesMadeWhileTheBackendAnswers) {
    catalogue.setUserList("ana", kOrganization, {recargas});
    catalogue.setConfiguration("app-recargas",
                               configurationJson("app-recargas", "h1", "", R"("name")"), 300);
    catalogue.setMicrofront("app-recargas",
                            R"({"id":"app-recargas","hash":"m1","data":"ZGF0YQ=="})");
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        auto open = scene.publish("OPEN_APPLICATION", "o1", appRequest("app-recargas"));
        // While the launch configuration is on its way, the page reports and a micro-front
        // configuration is stored.
        scene.publish("SET_ID_OPEN_APPLICATION", "s1",
                      appRequest("app-recargas", R"(,"idOpen":"X5")"));
        scene.publish("OPEN_MICROFRONT", "m1", appRequest("app-recargas"));
        scene.settle();
        ASSERT_EQ(open->size(), 1u);
        EXPECT_EQ(open->front().result(), R"({"tokenSession":"","idOpen": "X5"})");
        const App row = scene.row("app-recargas");
        EXPECT_EQ(row.idOpen, "X5");
        EXPECT_EQ(row.data, "ZGF0YQ==");
        EXPECT_EQ(row.hash, "h1");
    });
}

// The backend has nothing newer: the answer comes from the row read when the open was
// called, unless something was written meanwhile, as here.
TEST_F(CatalogueScenarioTest, OpeningFromTheCachedConfigurationSeesChangesMadeMeanwhile) {
    catalogue.setUserList("ana", kOrganization, {recargas});
    catalogue.setConfiguration("app-recargas", R"({"id":"app-recargas","hash":""})", 300);
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        // Not open when the open is called, open when the backend answers: the short form.
        auto open = scene.publish("OPEN_APPLICATION", "o1", appRequest("app-recargas"));
        scene.publish("SET_ID_OPEN_APPLICATION", "s1",
                      appRequest("app-recargas", R"(,"idOpen":"X7")"));
        scene.settle();
        ASSERT_EQ(open->size(), 1u);
        EXPECT_EQ(open->front().result(), R"({"tokenSession":"","idOpen": "X7"})");
        // Nothing written meanwhile.
        EXPECT_EQ(scene.ask("OPEN_APPLICATION", "o2", appRequest("app-recargas")).result(),
                  R"({"tokenSession":"","idOpen": "X7"})");
    });
}

// The store answers a row it read before from memory until something is written: each topic
// that writes an application's row shows in the next answer made from that row.
TEST_F(CatalogueScenarioTest, EveryTopicThatWritesARowShowsInTheNextAnswerFromIt) {
    const std::string nothingNewer = R"({"id":"app-recargas","hash":""})";
    catalogue.setUserList("ana", kOrganization, {recargas});
    catalogue.setConfiguration("app-recargas", nothingNewer);
    inScene([&](CatalogueScene& scene) {
        auto ask = [&](const char* topic, const std::string& more = "") {
            return scene.ask(topic, "r", appRequest("app-recargas", more)).result().value_or("");
        };
        auto open = [&] { return nlohmann::json::parse(ask("OPEN_APPLICATION")); };
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        EXPECT_EQ(open()["url"], recargas.url);

        App moved = recargas;
        moved.url = "http://127.0.0.1/apps/moved/index.html";
        catalogue.setUserList("ana", kOrganization, {moved});
        scene.ask("GET_APPLICATIONS", "2", request("ana", kOrganization));  // refreshed behind
        EXPECT_EQ(open()["url"], moved.url);

        catalogue.setConfiguration("app-recargas", configurationJson("app-recargas", "h1", "", ""));
        EXPECT_EQ(open()["topBar"]["titleText"], "T");  // written back
        catalogue.setConfiguration("app-recargas", nothingNewer);
        EXPECT_EQ(open()["topBar"]["titleText"], "T");

        EXPECT_EQ(ask("SET_ID_OPEN_APPLICATION", R"(,"idOpen":"X8")"), kYes);
        EXPECT_EQ(ask("OPEN_APPLICATION"), R"({"tokenSession":"","idOpen": "X8"})");
        EXPECT_EQ(ask("CLOSE_APPLICATION"), kYes);
        EXPECT_EQ(open()["url"], moved.url);  // the full form again

        catalogue.setMicrofront("app-recargas",
                                R"({"id":"app-recargas","hash":"m1","data":"ZGF0YQ=="})");
        EXPECT_EQ(nlohmann::json::parse(ask("OPEN_MICROFRONT"))["data"], "ZGF0YQ==");
        catalogue.setMicrofront("app-recargas", R"({"id":"app-recargas","hash":"m1"})");
        EXPECT_EQ(nlohmann::json::parse(ask("OPEN_MICROFRONT"))["data"], "ZGF0YQ==");  // stored
    });
}

TEST_F(CatalogueScenarioTest, ClosingAllowsTheNextOpenInstance) {
    catalogue.setUserList("ana", kOrganization, {recargas});
    inScene([&](CatalogueScene& scene) {
        scene.ask("GET_APPLICATIONS", "1", request("ana", kOrganization));
        const std::string idX = appRequest("app-recargas", R"(,"idOpen":"X6")");
        EXPECT_EQ(scene.ask("SET_ID_OPEN_APPLICATION", "s1", idX).result(), kYes);
        EXPECT_EQ(messageOf(scene.ask("SET_ID_OPEN_APPLICATION", "s2", idX)),
                  "La aplicación ya se encuentra abierta.");
        EXPECT_EQ(scene.ask("CLOSE_APPLICATION", "c1", appRequest("app-recargas")).result(), kYes);
        const App row = scene.row("app-recargas");
        EXPECT_EQ(row.status, "closed");
        EXPECT_EQ(row.idOpen, "");
        EXPECT_EQ(scene.store().getState("maOnshow-app-recargas"), "");
        EXPECT_EQ(scene.ask("SET_ID_OPEN_APPLICATION", "s3", idX).result(), kYes);
    });
}

struct FailureCase {
    const char* name;
    std::function<void(CatalogueScene&, FakeCatalogue&)> setup;
    const char* topic;
    std::optional<std::string> parameters;
    std::optional<std::string> headers;
    std::string answerId;
    std::string message;
};

TEST_F(CatalogueScenarioTest, EveryFailureIsAnsweredOnceUnderItsAnswerId) {
    const auto none = [](CatalogueScene&, FakeCatalogue&) {};
    const std::vector<FailureCase> cases = {
        {"installation without user or session",
         [](CatalogueScene& s, FakeCatalogue&) { s.token = ""; }, "INSTALL_APPLICATION",
         R"({"idApp":"app-recargas"})", std::nullopt, "INSTALL_APPLICATIONr",
         "No cuenta con el usuario para instalar la aplicación."},
        {"installation refused by the backend",
         [](CatalogueScene&, FakeCatalogue& c) {
             c.setInstallAnswer(R"({"error":"E1","description":"D1"})");
         },
         "INSTALL_APPLICATION", R"({"userId":"ana","idApp":"app-recargas"})", std::nullopt,
         "INSTALL_APPLICATIONr", "E1, D1"},
        {"installation without parameters", none, "INSTALL_APPLICATION", std::nullopt, std::nullopt,
         "INSTALL_APPLICATIONr", "null"},
        {"open instance of an unknown app", none, "SET_ID_OPEN_APPLICATION",
         R"({"idApp":"nada","idOpen":"X"})", std::nullopt, "SET_ID_OPEN_APPLICATIONr",
         "No se encontró la aplicación."},
        {"closing an unknown app", none, "CLOSE_APPLICATION", R"({"idApp":"nada"})", std::nullopt,
         "CLOSE_APPLICATIONr", "No se encontró la aplicación."},
        {"boot information trigger without headers", none, "SEND_BOOT_INFORMATION", "nada",
         std::nullopt, "SEND_BOOT_INFORMATIONr", "null"},
        {"apps cache without user information",
         [](CatalogueScene& s, FakeCatalogue&) { s.userInfo.reset(); }, "GET_APPS_CACHE", "{}",
         std::nullopt, "GET_APPS_CACHEr", ""},
        {"apps cache with user information answered late and unreadable",
         [](CatalogueScene& s, FakeCatalogue&) {
             s.userInfo = R"({"sub":"s-1"})";
             s.holdUserInfo = true;
         },
         "GET_APPS_CACHE", "{}", std::nullopt, "GET_APPS_CACHEr", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        inScene([&](CatalogueScene& scene) {
            c.setup(scene, catalogue);
            auto answers = scene.publish(c.topic, "r", c.parameters, c.headers);
            scene.answerUserInfo();
            scene.settle();
            ASSERT_EQ(answers->size(), 1u);
            const auto& answer = answers->front();
            EXPECT_EQ(answer.id(), c.answerId);
            EXPECT_FALSE(answer.result().has_value());
            ASSERT_TRUE(answer.error().has_value());
            if (!c.message.empty()) {
                EXPECT_EQ(answer.error()->messageOrNull(), c.message);
            }
        });
    }
}

TEST_F(CatalogueScenarioTest, OpeningAnUnknownAppAnswersTheFullFormWithItsMessage) {
    inScene([&](CatalogueScene& scene) {
        auto open = scene.ask("OPEN_APPLICATION", "o1", appRequest("nada"));
        EXPECT_EQ(open.id(), "o1");
        EXPECT_EQ(nlohmann::json::parse(open.result().value_or("null"))["message"],
                  "No se encontró la aplicación.");
    });
}

}  // namespace
}  // namespace tarvo::appmanagement::scenario
