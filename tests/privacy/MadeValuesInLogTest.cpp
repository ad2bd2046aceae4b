// What the library makes shows on its lines, and what came from outside at the same sites stays
// hidden: request ids it chose (a constant, the facade's drawn number, one forwarded from such a
// request) beside ids a host or a page chose, URLs made of the host's settings and the library's
// own paths, the library's own refusal messages, and the failure of an exception it cannot name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PageCalls.hpp"
#include "StartedLibrary.hpp"
#include "appmanagement/model/core/domain/ResponseBoolean.hpp"
#include "bus/core/domain/MadeRequest.hpp"
#include "platform/headless/HeadlessWebView.hpp"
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
