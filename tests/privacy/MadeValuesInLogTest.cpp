// What the library makes shows on its lines, and what came from outside at the same sites stays
// hidden: request ids it chose (a constant, the facade's drawn number, one forwarded from such a
// request) beside ids a host or a page chose, URLs made of the host's settings and the library's
// own paths, the library's own refusal messages and answers, the reason it gives for a launch it
// refuses, the dates it stamps on the records it keeps, and the failure of an exception it cannot
// name.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "PageCalls.hpp"
#include "StartedLibrary.hpp"
#include "appmanagement/model/core/domain/ResponseBoolean.hpp"
#include "bus/core/domain/MadeAnswer.hpp"
#include "bus/core/domain/MadeRequest.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "viewframe/adapter/BridgeLogPrivacy.hpp"
#include "viewframe/configuration/JavascriptInjector.hpp"

namespace tarvo::privacy {
namespace {

using foundation::Failure;

class MadeValuesInLog;

struct MadeCase {
    const char* name;
    std::function<void(MadeValuesInLog&)> drive;
    // Whole lines the drive must have printed, given the world it ran in.
    std::function<std::vector<std::string>(const MadeValuesInLog&)> lines;
};

class MadeValuesInLog : public facade::testing::StartedLibrary,
                        public ::testing::WithParamInterface<MadeCase> {
  public:
    using StartedLibrary::api;
    using StartedLibrary::await;
    using StartedLibrary::backend;
    using StartedLibrary::publishedOn;
    using StartedLibrary::signIn;

    // The id of the request last published on `topic`.
    std::string lastIdOn(const std::string& topic) const {
        const auto published = publishedOn(topic);
        return published.empty() ? std::string("<none published>") : published.back().id();
    }

    // A classic page of micro-app "A1", its handshake done, calling `topic` under `id`.
    void pageCalls(const std::string& id, const std::string& topic) {
        platform::headless::HeadlessWebView view(*queue);
        viewframe::JavascriptInjector page(view, "A1");
        page.appLoadFinish("A1");
        settle();
        page.jsToNative(classicEnvelope(id, topic, ""));
        settle();
    }

    void drive() {
        run([&] {
            GetParam().drive(*this);
            settle();
            printed_ = lines();
        });
    }
    const facade::testing::Lines& printed() const { return printed_; }

  private:
    facade::testing::Lines printed_;
};

// How a line shows an outside text.
std::string hiddenForm(const std::string& text) { return foundation::text::shownText("{}", text); }

std::string idLine(const std::string& topic, const std::string& shownId) {
    return "Request id from subscriber to " + topic + ":" + shownId;
}

const std::vector<MadeCase>& madeCases() {
    static const std::vector<MadeCase> all = {
        {"FacadeCallIdShowsOnTheHandlersLine",
         [](MadeValuesInLog& t) {
             (void)t.await(t.api.login(facade::testing::kUser, facade::testing::kPassword));
         },
         [](const MadeValuesInLog& t) -> std::vector<std::string> {
             const std::string id = t.lastIdOn("login");
             return {"start operation Login:" + id, idLine("login", id)};
         }},
        {"ConstantIdAndSettingsUrlsShow",
         [](MadeValuesInLog& t) {
             t.signIn();
             (void)t.await(t.api.getMyApplications(facade::testing::kOrganization));
         },
         [](const MadeValuesInLog& t) -> std::vector<std::string> {
             const std::string origin = t.backend.baseUrl();
             return {idLine("getToken", "getToken"),
                     "uri:" + origin + "/dev/tarvoID/oauth2/userinfo",
                     origin + "/dev/sivlanID/getAppsByPersonAndOrganization"};
         }},
        {"InstallUrlShows",
         [](MadeValuesInLog& t) {
             t.signIn();
             (void)t.await(t.api.installApplication("A1"));
         },
         [](const MadeValuesInLog& t) -> std::vector<std::string> {
             return {t.backend.baseUrl() + "/dev/sivlanID/appSystemRole"};
         }},
        {"OwnRefusalShows",
         // The page's app is not stored: the handshake is refused in the library's words.
         [](MadeValuesInLog& t) { t.pageCalls("cb-3", "getUserInfo"); },
         [](const MadeValuesInLog&) -> std::vector<std::string> {
             return {"#### SET_ID_OPEN_APPLICATION ZuriRuvuvuziVuvazuza... ResponseMessage("
                     "id=SET_ID_OPEN_APPLICATIONXXXXX0001, result=null, "
                     "error=Failure: No se encontró la aplicación.)"};
         }},
        {"OwnAnswerShows",
         // The page's app is stored: the catalogue itself answers the handshake.
         [](MadeValuesInLog& t) {
             t.signIn();
             (void)t.await(t.api.installApplication("A1"));
             t.pageCalls("cb-4", "getUserInfo");
         },
         [](const MadeValuesInLog&) -> std::vector<std::string> {
             return {"#### SET_ID_OPEN_APPLICATION ZuriRuvuvuziVuvazuza... ResponseMessage("
                     "id=SET_ID_OPEN_APPLICATIONXXXXX0001, result={\"response\":true}, "
                     "error=null)"};
         }},
        {"BootTriggerShowsWhenItIsTheLibrarysTopic",
         // Nothing waits for the app: each request answers the library's own empty text.
         [](MadeValuesInLog&) {
             bus::Bus::bus().publish("SEND_BOOT_INFORMATION",
                                     bus::RequestMessage("h-1", "SET_ID_OPEN_APPLICATION", "A1"));
             bus::Bus::bus().publish("SEND_BOOT_INFORMATION",
                                     bus::RequestMessage("h-2", "Ana Ruiz", "A1"));
         },
         [](const MadeValuesInLog&) -> std::vector<std::string> {
             return {"SET_ID_OPEN_APPLICATION", hiddenForm("Ana Ruiz"), ""};
         }},
        {"HostsIdStaysHidden",
         [](MadeValuesInLog&) {
             bus::Bus::bus().publish("getToken", bus::RequestMessage("host-7", "", ""));
         },
         [](const MadeValuesInLog&) -> std::vector<std::string> {
             return {idLine("getToken", hiddenForm("host-7"))};
         }},
        {"PagesIdStaysHidden",
         [](MadeValuesInLog& t) {
             t.signIn();
             t.pageCalls("cb-9", "getUserInfo");
         },
         [](const MadeValuesInLog&) -> std::vector<std::string> {
             return {idLine("getUserInfo", hiddenForm("cb-9"))};
         }},
    };
    return all;
}

void PrintTo(const MadeCase& c, std::ostream* out) { *out << c.name; }

TEST_P(MadeValuesInLog, LinesShowWhatTheLibraryMade) {
    drive();
    for (const auto& line : GetParam().lines(*this)) {
        EXPECT_TRUE(std::find(printed().begin(), printed().end(), line) != printed().end())
            << "no line is \"" << line << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MadeValuesInLog, ::testing::ValuesIn(madeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Catalogue traffic published straight on the bus, read from the lines it printed.
class MadeJsonInLog : public facade::testing::StartedLibrary {
  protected:
    void publish(const std::string& topic, const std::string& parameters) {
        bus::Bus::bus().publish(topic, bus::RequestMessage("r-1", "", parameters));
        settle();
    }
};

// A launch configuration with nothing but `message` and `idApp` as a line shows it.
std::string launchLine(const std::string& message, const std::string& idApp) {
    return R"({"tokenSession": ")" + hiddenForm("") + R"(","message": ")" + message +
           R"(","url": "<0 bytes>","icon": "<0 bytes>","iconMime": "<0 bytes>","idApp": ")" +
           idApp +
           R"(","topBar": {},"tabBar": {"color":"<0 bytes>","selectedColor":"<0 bytes>",)"
           R"("backgroundColor":"<0 bytes>","boderStyle":"<0 bytes>","position":"<0 bytes>",)"
           R"("tabs":[]} ,"profileInformation": {        "requiredApproval":")" +
           hiddenForm("false") +
           R"(",      "profileInformation": []   },"resourceAccess": [],"functionalAccess": [],)"
           R"("exposedFunctionalities": [],"applicationRelated": []})";
}

// Opening an app that is not stored prints the library's reason in its answer, and a stored
// app's answer its empty message; passed on as a request's parameters, the same configuration
// comes from outside and its message stays hidden.
TEST_F(MadeJsonInLog, RefusedLaunchShowsItsReason) {
    run([&] {
        const std::string reason = "No se encontró la aplicación.";
        publish("OPEN_APPLICATION", R"({"idApp":"Z9"})");
        EXPECT_TRUE(hasLine(launchLine(reason, hiddenForm(""))));
        EXPECT_TRUE(hasLine(launchLine(hiddenForm(reason), hiddenForm(""))));

        signIn();
        (void)await(api.installApplication("A1"));
        publish("OPEN_APPLICATION", R"({"idApp":"A1"})");
        EXPECT_TRUE(hasLine(launchLine("", "A1")));
        EXPECT_TRUE(hasLine(launchLine(hiddenForm(""), "A1")));
    });
}

// A kept record's date is the library's stamp (whole seconds of the clock in milliseconds) and
// shows when the list is read back; the date a page sent, and the record's data, stay hidden.
TEST_F(MadeJsonInLog, StampedDatesOfKeptRecordsShow) {
    using std::chrono::milliseconds;
    const auto now = [] {
        return std::chrono::duration_cast<milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    run([&] {
        signIn();
        (void)await(api.installApplication("A1"));
        const auto before = now() / 1000 * 1000;
        publish("ADD_FAVORITES",
                R"({"idApp":"A1","userId":"u-1","id":"f-1","data":"Ana Ruiz","date":1700000000001})");
        const auto after = now();
        EXPECT_FALSE(logged("1700000000001"));
        publish("GET_FAVORITES", R"({"idApp":"A1","userId":"u-1"})");
        const std::regex list(
            R"re(\[\{"idApp":"A1","userId":"([^"]*)","id":"f-1","data":"([^"]*)",)re"
            R"re("date":([0-9]+),"limit":0\}\])re");
        const auto printed = lines();
        const auto at = std::find_if(printed.begin(), printed.end(), [&](const std::string& line) {
            return std::regex_match(line, list);
        });
        ASSERT_NE(at, printed.end()) << ::testing::PrintToString(printed);
        std::smatch read;
        ASSERT_TRUE(std::regex_match(*at, read, list));
        EXPECT_EQ(read[1], hiddenForm("u-1"));
        EXPECT_EQ(read[2], hiddenForm("Ana Ruiz"));
        const auto stamp = std::stoll(read[3]);
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
    });
}

// Base URLs that carry a user and a password: the URLs the library makes of them show on its
// lines as made, without either.
class MadeUrlsInLog : public facade::testing::StartedLibrary {
  protected:
    MadeUrlsInLog() { baseUrlUserInfo = "gateuser:Pw7Secret"; }
};

TEST_F(MadeUrlsInLog, ShowNoUserInfoOfTheSettings) {
    run([&] {
        const auto token = await(api.login(facade::testing::kUser, facade::testing::kPassword));
        ASSERT_TRUE(token.value && *token.value) << token.failureMessage();
        EXPECT_TRUE(await(api.getMyApplications(facade::testing::kOrganization)).value);
        EXPECT_TRUE(await(api.installApplication("A1")).value);
        const std::string origin = backend.baseUrl();
        for (const std::string& made : {"uri:" + origin + "/dev/tarvoID/oauth2/userinfo",
                                        origin + "/dev/sivlanID/getAppsByPersonAndOrganization",
                                        origin + "/dev/sivlanID/appSystemRole"}) {
            EXPECT_TRUE(hasLine(made)) << "no line is \"" << made << "\"";
        }
        // A failed request names the URL it made in its failure, without the user-info too.
        backend.script("POST", "/dev/sivlanID/appSystemRole",
                       mockbackend::Answer::text(503, "busy"));
        (void)await(api.installApplication("A1"));
        EXPECT_TRUE(
            hasLine("Unexpected status 503 for POST " + origin + "/dev/sivlanID/appSystemRole"));
        for (const auto& line : lines()) {
            EXPECT_EQ(line.find("Pw7Secret"), std::string::npos) << line;
            EXPECT_EQ(line.find("gateuser"), std::string::npos) << line;
        }
    });
}

// Only an answer the library made shows its result: the same text from any other handler, or
// a copy made field by field, stays hidden.
TEST(MadeAnswer, ResultShowsOnlyWhenTheLibraryWroteIt) {
    using Privacy = viewframe::BridgeLogPrivacy;
    using foundation::text::shownText;
    const std::string yes = R"({"response":true})";
    const auto made = bus::MadeAnswer::make("T1", yes);
    const auto copied = made;
    const bus::ResponseMessage outside("T1", yes);
    const bus::ResponseMessage shared("T1", foundation::SharedText(yes));
    const auto rebuilt = made.copy(made.id(), made.result(), made.error());
    EXPECT_EQ(*made.result(), yes);
    for (const auto* answer : {&made, &copied}) {
        EXPECT_EQ(shownText("{}", Privacy::traffic(*answer->result(),
                                                   bus::MadeAnswer::resultMade(*answer))),
                  yes);
    }
    for (const auto* answer : {&outside, &shared, &rebuilt}) {
        EXPECT_FALSE(bus::MadeAnswer::resultMade(*answer));
        EXPECT_EQ(shownText("{}", Privacy::traffic(*answer->result(), false)),
                  R"({"response":)" + hiddenForm("true") + "}");
    }
}

// A forwarded request keeps its id's origin: the library's stays shown, an outside one hidden.
TEST(MadeRequestId, ForwardedIdKeepsItsOrigin) {
    const auto made = bus::MadeRequest::make("getToken");
    const bus::RequestMessage outside("getToken");
    using foundation::text::shownText;
    EXPECT_EQ(shownText("{}", bus::idOnLine(made)), "getToken");
    EXPECT_EQ(shownText("{}", bus::idOnLine(bus::MadeRequest::sameId(made, "", "{}"))), "getToken");
    EXPECT_EQ(shownText("{}", bus::idOnLine(outside)), shownText("{}", std::string("getToken")));
    EXPECT_EQ(shownText("{}", bus::idOnLine(bus::MadeRequest::sameId(outside, "", "{}"))),
              shownText("{}", std::string("getToken")));
    EXPECT_EQ(shownText("{}", bus::idOnLine(made.copy("getToken", "", ""))),
              shownText("{}", std::string("getToken")));
}

// A refused command's message shows when the library wrote it and stays hidden when a backend
// did; an exception of no known type fails with words of the library's own.
TEST(MadeMessages, OwnWordsShowOutsideOnesStayHidden) {
    using appmanagement::ResponseBoolean;
    using foundation::text::messageOf;
    using foundation::text::shownText;
    const std::string backendWords = "Ana Ruiz ya tiene cuenta";
    const auto own = ResponseBoolean::made(false, "No se encontró la aplicación.");
    EXPECT_EQ(shownText("{}", messageOf(own.failure())), "No se encontró la aplicación.");
    EXPECT_EQ(shownText("{}", messageOf(ResponseBoolean(false, backendWords).failure())),
              shownText("{}", backendWords));

    Failure unknown;
    try {
        throw 42;
    } catch (...) {
        unknown = Failure::fromCurrentException();
    }
    EXPECT_EQ(shownText("{}", unknown), "Failure: unknown exception");
}

}  // namespace
}  // namespace tarvo::privacy
