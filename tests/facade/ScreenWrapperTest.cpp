// The facade's screen side: the default launch configuration of minimal screens, and the
// wrapper that builds the frames' screens and the ID-card scan on a host controller in a
// window, on headless pages, each test on a bus of its own.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../platform/ui/ScreenFixture.hpp"
#include "../viewframe/BridgeWorld.hpp"
#include "bus/service/Bus.hpp"
#include "camera/IFEScanController.hpp"
#include "facade/ActivityWrapper.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "facade/MinimalViewFrameViewControllerLibraryKt.hpp"
#include "facade/ScreenSettings.hpp"
#include "foundation/Failure.hpp"
#include "minimalviewframe/view/MinimalViewFrameViewControllerLibrary.hpp"
#include "platform/FailingHttpClient.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/ui/NavigationController.hpp"
#include "viewframe/adapter/ConfigurationRecord.hpp"
#include "viewframe/imagenative/Base64.hpp"
#include "viewframe/view/ViewFrameViewControllerLibrary.hpp"

namespace tarvo::facade {
namespace {

namespace ui = platform::ui;
using foundation::Failure;
using Lines = std::vector<std::string>;
using Minimal = minimalviewframe::MinimalViewFrameViewControllerLibrary;
using Classic = viewframe::ViewFrameViewControllerLibrary;
using Wrapper = std::shared_ptr<ActivityWrapper>;

// The two UTF-8 bytes of a no-break space, written as escapes because it looks like an ordinary
// space on screen. The launch configuration holds this character, so an expected line typed with a
// plain space would not match.
const std::string kNbsp = "\xC2\xA0";

// Cuts at each line feed and adds whatever follows the last one, even when that is empty: "a\nb"
// gives two lines, "a\n" gives "a" and "", and an empty text gives one empty line. A text of 45
// lines therefore holds 44 line feeds.
Lines linesOf(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Moves on by one byte after each hit, so overlapping matches count too: "aa" is found twice in
// "aaa". The one caller looks for the no-break space, whose two bytes differ, so its matches
// cannot overlap.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(LaunchConfigurationTest, FortyFiveLinesAroundTheUrlAndDataWrittenAsJsonStrings) {
    struct Case {
        const char* name;
        std::string url, data;
        const char* urlLine;
        const char* dataLine;
    };
    // In the last case the address holds real quotes and a real line feed, while the expected line
    // is a raw string with a backslash before each quote and a backslash and "n" for the break.
    // Written that way, the value stays on one line, and the same 45 lines come out as for the
    // empty values.
    const std::vector<Case> cases{
        {"empty", "", "", R"(  "url":"",)", R"(  "dataPayment":"",)"},
        {"ordinary", "https://apps.example.test/pago/?id=7&x=a/b", "cfg-9 ñ",
         R"(  "url":"https://apps.example.test/pago/?id=7&x=a/b",)", "  \"dataPayment\":\"cfg-9 ñ\","},
        {"quote and line break", "https://x.test/\"a\"\nb", "{\"k\":\"v\"}",
         R"(  "url":"https://x.test/\"a\"\nb",)", R"(  "dataPayment":"{\"k\":\"v\"}",)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = buildXonfigData(c.url, c.data);
        const Lines lines = linesOf(text);
        // Fatal, because the checks below index as far as lines[37]; with a shorter text they
        // would read past the end of the vector.
        ASSERT_EQ(lines.size(), 45u);
        EXPECT_EQ(text.substr(0, 2), "{\n");
        EXPECT_EQ(text.back(), '}');
        EXPECT_EQ(lines[1], c.urlLine);
        EXPECT_EQ(lines[2], c.dataLine);
        EXPECT_EQ(lines[10], "},");  // the top bar's closing brace, not indented
        EXPECT_EQ(lines[37], "}");   // the parameters' closing brace, likewise
        EXPECT_EQ(lines[28], R"(    "sendNotification"],)");
        EXPECT_EQ(lines[36], R"(        "required":"true")");
        // Two of the three are in the colour values of lines[7] and lines[14], checked next.
        // Replacing any of them with a plain space changes this count.
        EXPECT_EQ(count(text, kNbsp), 3u);
        EXPECT_EQ(lines[7], "    \"backgroundColor\":\"RGBA(0.0, 0.0," + kNbsp + "0.0, 1.0)/#000000\",");
        EXPECT_EQ(lines[14], "    \"backgroundColor\":\"RGBA(0.5, 0.5," + kNbsp + "0.2, 1.0)\",");

        // The frame's own reader takes it, the values as they were given.
        const auto read = foundation::record::read<viewframe::ConfigurationImpl>(
            text, foundation::record::Mode::Lenient);
        // Reading back undoes the escaping: the address with quotes and a line feed must return
        // exactly as it was passed in, not in its escaped form.
        EXPECT_EQ(read.url, c.url);
        EXPECT_EQ(read.dataPayment, c.data);
        EXPECT_EQ(read.iconMime, "data:image/png;base64");
        EXPECT_EQ(read.applicationRelated, (std::vector<std::string>{"App-1", "App-2"}));
    }
    // The library class's function and the free function must stay interchangeable and give the
    // same text for the same arguments.
    EXPECT_EQ(MinimalViewFrameViewControllerLibraryKt::buildXonfigData("u", "d"),
              buildXonfigData("u", "d"));
}

TEST(LaunchConfigurationTest, IconIsOurOwnPngUnlessTheStartSettingsGiveOne) {
    const auto icon = [](const std::string& text) {
        const auto read = foundation::record::read<viewframe::ConfigurationImpl>(
            text, foundation::record::Mode::Lenient);
        return read.icon;
    };
    // Goes the whole way from the configuration's text to pixels: read the icon field, decode its
    // base64, then hand the bytes to the image codec of a default environment. The size check then
    // tells this picture from another valid one.
    const auto image =
        ui::ScreenEnvironment().imageCodec->decode(viewframe::decodeBase64(icon(buildXonfigData("", ""))));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixelWidth, 258);
    EXPECT_EQ(image->pixelHeight, 51);

    // The installed settings outlive the call that installs them, so they are taken out again at
    // the end; otherwise later tests would build their configurations with this icon. The only
    // fatal check comes before the install, so no early return can skip the removal.
    auto settings = std::make_shared<ScreenSettings>();
    settings->launchIcon64 = "iVBORw0KGgo=";
    ScreenSettings::install(settings);
    EXPECT_EQ(icon(buildXonfigData("", "")), "iVBORw0KGgo=");
    ScreenSettings::install(nullptr);
}

// Members are built in the order they are declared, and that order matters: the environment's web
// view maker uses the queue and the page list, the window is built on the environment, and the
// host is a reference into the window. Moving one above what it uses would read a member that does
// not exist yet.
struct ScreenWrapperTest : ::testing::Test {
    // The body runs after the member initialisers, so the queue already exists when the settings
    // and the HTTP client take it. Both share the one queue the headless pages run on, so a single
    // runUntilIdle() drives them all.
    ScreenWrapperTest() {
        auto settings = std::make_shared<ScreenSettings>();
        settings->loginWebAppOrigin = "https://login.example.test";
        settings->ocrOrigin = "https://ocr.example.test";
        settings->staticFilesOrigin = "https://static.example.test";
        settings->mainQueue = queue;
        settings->httpClient =
            std::make_shared<tarvo::testing::FailingHttpClient>(queue, "no backend here");
        ScreenSettings::install(settings);
    }
    // Runs even when a fatal check has ended the test early, so the settings installed by the
    // constructor do not reach the next test.
    ~ScreenWrapperTest() override { ScreenSettings::install(nullptr); }

    // The page's web view of every screen, as each is made.
    std::vector<std::shared_ptr<platform::headless::HeadlessWebView>> pages;
    platform::headless::ScopedLogCapture log;
    std::shared_ptr<platform::headless::ManualMainQueue> queue =
        std::make_shared<platform::headless::ManualMainQueue>();
    std::shared_ptr<ui::ScreenEnvironment> env = [this] {
        auto e = ui::testing::environmentFor(ui::testing::phoneWithNotch());
        // Called once for each screen that needs a page, not here. The list keeps a share in each
        // web view, so a page lives on after its screen has been removed from the host view.
        e->makeWebView = [this] {
            pages.push_back(std::make_shared<platform::headless::HeadlessWebView>(*queue));
            return pages.back();
        };
        return e;
    }();
    ui::testing::NavigationHostWindow shown{env};
    std::shared_ptr<ui::ViewController>& host = shown.host;

    // The screen whose root view is the host view's last subview.
    template <class Screen>
    std::shared_ptr<Screen> lastScreen() const {
        // Gives null both when the host view has no subviews and when the last one belongs to
        // another kind of screen. A non-null result therefore shows that a screen was added and
        // that it is of the type asked for.
        const auto& subviews = host->view()->subviews();
        if (subviews.empty()) return nullptr;
        return std::dynamic_pointer_cast<Screen>(subviews.back()->viewController());
    }
    // Reads the log without emptying it. A test that counts error lines has to clear the log first
    // or count from the start of the test, since lines of earlier calls and earlier loop cases are
    // still in it.
    Lines errorLines() const {
        Lines errors;
        for (const auto& [level, text] : log->entries()) {
            if (level == platform::LogLevel::error) errors.push_back(text);
        }
        return errors;
    }
};

TEST_F(ScreenWrapperTest, FirstWrapperRegistersTheStoryboardScreensAndShowIsAlwaysFalse) {
    viewframe::testing::onFreshBus([&] {
        // The screen registry belongs to the environment, which is new for each test, so the names
        // are missing until the first wrapper is made on a host that uses it.
        EXPECT_FALSE(env->screens->isRegistered("AlertViewController"));
        const ActivityWrapper wrapper(host);
        EXPECT_EQ(log->lines().front(),
                  "#### ActivityWrapper init viewController reference -> " + host->description());
        for (const char* name : {"AlertViewController", "BlackTopbarTarvo",
                                 "InePhotoAlertViewController", "ViewFrameViewControllerLibrary"}) {
            EXPECT_TRUE(env->screens->isRegistered(name)) << name;
        }
        // Being registered and being creatable are separate: this name is known to the registry,
        // yet the registry cannot make the screen from it.
        EXPECT_FALSE(env->screens->isCreatable("ViewFrameViewControllerLibrary"));
        const ActivityWrapper again(host);  // a second registration changes nothing
        EXPECT_FALSE(wrapper.show(""));
        EXPECT_FALSE(wrapper.show("xxx"));
    });
}

TEST_F(ScreenWrapperTest, ClassicScreenIsAddedUnpinnedWithTheInstanceIdXxx) {
    viewframe::testing::onFreshBus([&] {
        const ActivityWrapper wrapper(host);
        const std::string configuration =
            R"({"url":"https://apps.example.test/recargas/","idApp":"app-recargas"})";
        // Drops the line written by the wrapper's constructor, so that front() below is the first
        // line of initView itself.
        log.log().clear();
        wrapper.initView(configuration, true);

        const auto screen = lastScreen<Classic>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->payload(), configuration);
        EXPECT_EQ(screen->jsInjector().type(), "xxx");
        // Unpinned means that the view keeps its autoresizing mask and carries no constraints; the
        // pinned screens of the next test show the opposite on both points.
        EXPECT_TRUE(screen->view()->translatesAutoresizingMaskIntoConstraints);
        EXPECT_TRUE(screen->view()->constraints().empty());
        // The page gets the error page's origin the host's environment left empty.
        EXPECT_EQ(screen->environment().staticFilesOrigin, "https://static.example.test");
        // The screen works on an environment of its own: the origin from the start settings is
        // filled in there, and the host's environment stays as it was.
        EXPECT_EQ(env->staticFilesOrigin, "");
        const Lines lines = log->lines();
        // The first line comes on entry and names the host, the last one comes once the screen
        // exists and names that. Lines written in between are not checked.
        EXPECT_EQ(lines.front(), "#### ActivityWrapper initView  reference -> " + host->description());
        EXPECT_EQ(lines.back(), "#### ActivityWrapper initView getViewFrameViewController reference -> " +
                                    screen->description());

        // getVFC builds the same screen and attaches it nowhere.
        const auto built = wrapper.getVFC(configuration, false);
        EXPECT_EQ(built->view()->superview(), nullptr);
        // The one subview is the screen initView added above; getVFC has not added a second.
        EXPECT_EQ(host->view()->subviews().size(), 1u);
        shown.window.layoutIfNeeded();
        EXPECT_FALSE(ui::testing::writePng(shown.window, "facade_classic_screen").empty());
    });
}

TEST_F(ScreenWrapperTest, MinimalScreensOpenOnTheirAddressWithTheirStartPathAndPinning) {
    struct Case {
        const char* name;
        std::function<void(const ActivityWrapper&)> open;
        std::string url;
        std::optional<std::string> path;
        bool pinned;
    };
    // The two closing flags do not mean the same to every opener. With (true, false) a site is
    // pinned but a micro-front is not, and with (false, true) a login is pinned. Check the
    // expected last column before reordering arguments.
    const std::vector<Case> cases{
        {"micro-front", [](const ActivityWrapper& w) {
             w.showMicroFrontService("https://apps.example.test/mf/", "pay-1", true, false);
         }, "https://apps.example.test/mf/", std::nullopt, false},
        {"login at a route", [](const ActivityWrapper& w) { w.showLogin("home", false, true); },
         "https://login.example.test", "home", true},
        {"login without route", [](const ActivityWrapper& w) {
             w.showLogin(std::nullopt, false, true);
         }, "https://login.example.test", std::nullopt, true},
        {"login view", [](const ActivityWrapper& w) {
             // getLoginView adds the login screen to the host's view, as the other openers do, but
             // returns the wrapper's own controller and not the new screen.
             EXPECT_EQ(w.getLoginView("changePassword", false, false), w.viewController());
         }, "https://login.example.test", "changePassword", false},
        {"site", [](const ActivityWrapper& w) { w.showSite("https://www.example.test/", true, false); },
         "https://www.example.test/", "/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewframe::testing::onFreshBus([&] {
            const ActivityWrapper wrapper(host);
            c.open(wrapper);
            const auto screen = lastScreen<Minimal>();
            ASSERT_NE(screen, nullptr);
            // Only the micro-front passes payment data on; the others build their configuration
            // with an empty one. The name is a char pointer, so it is compared through
            // std::string: comparing two pointers would compare addresses, not text.
            EXPECT_EQ(screen->payload(), buildXonfigData(c.url, c.name == std::string("micro-front") ? "pay-1" : ""));
            EXPECT_EQ(screen->jsInjector().path(), c.path);
            const auto& constraints = screen->view()->constraints();
            EXPECT_EQ(screen->view()->translatesAutoresizingMaskIntoConstraints, !c.pinned);
            // Fatal, because constraints[0] is read next. Four constraints go with a pinned view,
            // none with one that keeps its autoresizing mask.
            ASSERT_EQ(constraints.size(), c.pinned ? 4u : 0u);
            if (c.pinned) {
                ASSERT_TRUE(constraints[0]->secondAnchor().has_value());
                EXPECT_EQ(constraints[0]->secondAnchor()->description(),
                          host->view()->safeAreaLayoutGuide().topAnchor().description());
                // Frames follow from the constraints only after a layout pass, so the numbers
                // below hold only once this has run.
                shown.window.layoutIfNeeded();
                EXPECT_EQ(screen->view()->frame.origin.y, 44);  // below the notch
                // On the 812-point-high screen the view starts at 44 and is 812 - 44 = 768 high.
                // It leaves out the safe area at the top but runs down to the bottom edge.
                EXPECT_EQ(screen->view()->frame.size.height, 812 - 44);
                EXPECT_EQ(screen->view()->frame.size.width, 375);
            }
            EXPECT_EQ(errorLines(), Lines{});
            if (c.name == std::string("site")) {
                EXPECT_FALSE(ui::testing::writePng(shown.window, "facade_site_screen").empty());
            }
            // The host view is shared by all cases of the test. A screen left behind would be
            // found by lastScreen() in the next case if that one added nothing.
            host->view()->subviews().back()->removeFromSuperview();
        });
    }
}

TEST_F(ScreenWrapperTest, IdCardScanIsPushedForTheUserWithTheStartUpsOcrSettings) {
    viewframe::testing::onFreshBus([&] {
        const ActivityWrapper wrapper(host);
        log.log().clear();
        wrapper.showOCR("ana.lopez");
        EXPECT_EQ(log->lines().front(), "-----------showOCR 7-------------");
        const auto scan = std::dynamic_pointer_cast<camera::IFEScanController>(
            shown.navigation->topViewController());
        ASSERT_NE(scan, nullptr);
        EXPECT_EQ(scan->tarvoId(), "ana.lopez");
        EXPECT_EQ(scan->parentController(), host);
        // The host's environment is not given this origin in the fixture; it comes from the
        // installed start settings, as does the HTTP client checked next.
        EXPECT_EQ(scan->environment().ocrOrigin, "https://ocr.example.test");
        EXPECT_NE(scan->environment().httpClient, nullptr);

        // Outside a navigation controller nothing is shown, and nothing fails.
        const auto alone = std::make_shared<ui::ViewController>(*ui::Coder::empty(), env);
        // This controller is in no navigation stack, so there is nothing to push the scan on. The
        // call must return quietly, which the empty list of error lines confirms.
        ActivityWrapper(alone).showOCR("ana.lopez");
        EXPECT_EQ(errorLines(), Lines{});
    });
}

TEST_F(ScreenWrapperTest, FailuresAreLinesExceptGetVfcWhichThrowsAndTheControllerCanChange) {
    viewframe::testing::onFreshBus([&] {
        ActivityWrapper wrapper(nullptr);
        // getVFC has to hand back a screen and so passes the failure on to its caller. The calls
        // that follow catch the same failure and write it as an error line.
        EXPECT_THROW(wrapper.getVFC("{}", false), Failure);
        wrapper.initView("{}", false);
        wrapper.showOCR("ana");
        wrapper.showSite("https://www.example.test/", false, false);
        const auto fallback = wrapper.getLoginView(std::nullopt, false, false);
        // Even without a host the caller gets a controller and not null, with an empty view, so it
        // can present the result without a check.
        ASSERT_NE(fallback, nullptr);
        EXPECT_TRUE(fallback->view()->subviews().empty());
        // One line each for initView, showOCR, showSite and getLoginView. getVFC adds none, since
        // it throws.
        EXPECT_EQ(errorLines().size(), 4u);
        for (const auto& line : errorLines()) {
            EXPECT_NE(line.find("IllegalArgumentException: No host view controller"),
                      std::string::npos) << line;
        }

        // The host is looked up at each call and not fixed at construction: the same wrapper that
        // just failed opens the site once it has a controller.
        wrapper.setViewController(host);
        wrapper.showSite("https://www.example.test/", false, false);
        EXPECT_NE(lastScreen<Minimal>(), nullptr);
    });
}


// The catalogue's micro-app topics played by the test: each topic answers its scripted results
// in turn (an absent one is an error answer "refused"), and every request is kept.
struct ScriptedCatalogue {
    // Keyed by topic and used up from the front, one entry per request. A topic without a script,
    // or one whose script has run out, answers with the refusal, so an unplanned request still
    // shows up in the kept list.
    std::map<std::string, std::vector<std::optional<std::string>>> answers;
    std::vector<std::pair<std::string, bus::RequestMessage>> requests;

    void serve() {
        for (const char* topic : {"OPEN_APPLICATION", "CLOSE_APPLICATION", "OPEN_MICROFRONT"}) {
            // The handler keeps a pointer to this object, so the catalogue must stay alive for as
            // long as requests can be published on that bus. The tests therefore declare it inside
            // the fresh-bus body.
            bus::Bus::bus().subscribe(topic, [this, topic](const bus::RequestMessage& request) {
                requests.emplace_back(topic, request);
                auto& queued = answers[topic];
                // Copied out before the erase below, which destroys the front element.
                std::optional<std::string> result = queued.empty() ? std::nullopt : queued.front();
                if (!queued.empty()) queued.erase(queued.begin());
                // The answer is ready during the publish, so the openers built on these topics
                // have settled when they return and the tests need not run the main queue.
                return foundation::rx::Single<bus::ResponseMessage>::just(
                    result ? bus::ResponseMessage(request.id(), result)
                           : bus::ResponseMessage(request.id(), std::nullopt,
                                                  Failure(std::string("refused"))));
            });
        }
    }
    std::vector<std::string> topics() const {
        std::vector<std::string> names;
        for (const auto& [topic, request] : requests) names.push_back(topic);
        return names;
    }
    // How a line shows its answer of `result` (none: its refusal): under the id the facade
    // asked under, which shows.
    static std::string answerLine(const std::optional<std::string>& result) {
        using foundation::text::shownText;
        // A result goes through the JSON form and a refusal through the failure form of shownText,
        // so the expected line follows the library's own rule for what a line may show. Exactly
        // one of the two fields is "null".
        return "ResponseMessage(id=11111, result=" +
               (result ? shownText("{}", foundation::text::json(*result)) : "null") +
               ", error=" + (result ? "null" : shownText("{}", Failure(std::string("refused")))) +
               ")";
    }
};

template <class T>
struct Held {
    // At most one of the two is set once the stream has settled; both empty would mean that no
    // outcome has come yet.
    std::optional<T> value;
    std::optional<Failure> failure;
};
template <class T>
Held<T> outcomeOf(const foundation::rx::Single<T>& single) {
    // Both callbacks write into this local, so the stream must already be settled when this is
    // called; subscribing then delivers the held outcome before the return.
    Held<T> held;
    single.subscribe([&](const T& value) { held.value = value; },
                     [&](const Failure& failure) { held.failure = failure; });
    return held;
}

// A launch configuration of exactly `length` characters.
std::string configurationOf(std::size_t length) {
    // The fixed start is 59 characters and the closing quote and brace are 2, so a length of 100
    // gets 39 "z". The length must be at least 61: the subtraction is unsigned and would wrap
    // below that.
    std::string text = R"({"url":"https://apps.example.test/a/","idApp":"app-1","x":")";
    text.append(length - text.size() - 2, 'z');
    return text + "\"}";
}

TEST_F(ScreenWrapperTest, OpeningAMicroAppShowsItsConfigurationOrClosesAndReopensIt) {
    const std::string full = configurationOf(100);
    std::string shortAnswer = R"({"tokenSession":"t","idOpen":"open-7"})";
    // The object itself is 38 characters, so 61 spaces bring it to 99. Blanks after a JSON value
    // are allowed, so it still parses, and it sits one character under the 100 at which an answer
    // counts as a full configuration.
    shortAnswer.append(99 - shortAnswer.size(), ' ');
    // Longer than the first configuration, so the payload check can tell which of the two openings
    // the screen was built from.
    const std::string again = configurationOf(140);
    using Answers = std::vector<std::optional<std::string>>;
    struct Case {
        const char* name;
        Answers open, close;
        std::optional<bool> value;
        std::string failure;  // the host stream's failure message when it fails
        std::vector<std::string> topics;
        std::optional<std::string> shown;  // the classic screen's configuration
    };
    // The stream's value says whether the first answer was shown directly. After a close and a
    // reopening it is false, whether or not a screen came up. Only a refused first request or a
    // short answer without "idOpen" fails the stream; a refused close is passed over, and a
    // refused reopening only leaves the screen out.
    const std::vector<Case> cases{
        {"full at 100 characters", {full}, {}, true, "", {"OPEN_APPLICATION"}, full},
        {"short at 99 reopens", {shortAnswer, again}, {"true"}, false, "",
         {"OPEN_APPLICATION", "CLOSE_APPLICATION", "OPEN_APPLICATION"}, again},
        {"a refused close still reopens", {shortAnswer, again}, {std::nullopt}, false, "",
         {"OPEN_APPLICATION", "CLOSE_APPLICATION", "OPEN_APPLICATION"}, again},
        {"a refused reopening shows nothing", {shortAnswer, std::nullopt}, {"true"}, false, "",
         {"OPEN_APPLICATION", "CLOSE_APPLICATION", "OPEN_APPLICATION"}, std::nullopt},
        {"refused", {std::nullopt}, {}, std::nullopt, "refused", {"OPEN_APPLICATION"},
         std::nullopt},
        {"short without idOpen", {R"({"tokenSession":"t"})"}, {}, std::nullopt,
         "Field 'idOpen' is required, but it was missing", {"OPEN_APPLICATION"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewframe::testing::onFreshBus([&] {
            ScriptedCatalogue catalogue;
            catalogue.answers["OPEN_APPLICATION"] = c.open;
            catalogue.answers["CLOSE_APPLICATION"] = c.close;
            catalogue.serve();
            auto wrapper = std::make_shared<ActivityWrapper>(host);
            const auto held =
                outcomeOf(SDKTarvoApi::shared().openMicroApplication("app-1", wrapper, true));
            EXPECT_EQ(held.value, c.value);
            // A stream that gave a value compares as "", the text those cases carry, so one line
            // covers both outcomes.
            EXPECT_EQ(held.failure ? held.failure->messageOrNull() : "", c.failure);
            EXPECT_EQ(catalogue.topics(), c.topics);
            if (!c.close.empty()) {
                EXPECT_TRUE(log->hasLine("respuesta Close Application:" +
                                         ScriptedCatalogue::answerLine(c.close.front())))
                    << ::testing::PrintToString(log->lines());
            }
            // Holds for the close and the reopening as well as the first request: each goes out
            // under the same id, with empty headers and the app's id in its parameters.
            for (const auto& [topic, request] : catalogue.requests) {
                EXPECT_EQ(request.id(), "11111");
                EXPECT_EQ(request.headers(), std::string());
                EXPECT_NE(request.parameters().value_or("").find(R"("idApp":"app-1")"),
                          std::string::npos);
            }
            const auto screen = lastScreen<Classic>();
            EXPECT_EQ(screen ? std::optional(screen->payload()) : std::nullopt, c.shown);
            // Needed for the cases that expect no screen: with this one still last on the host
            // view, they would find it and report its configuration.
            if (screen) screen->view()->removeFromSuperview();
        });
    }
}

TEST_F(ScreenWrapperTest, MicroFrontOpensTheMinimalScreenOnlyWhenAvailable) {
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        std::optional<bool> value;
        std::string failure;
        bool shown;
    };
    // The extra key "n" in the first answer must not disturb the reading, while a missing "url"
    // fails the stream even though the status is true. The status alone does not open a screen.
    const std::vector<Case> cases{
        {"available", R"({"status":true,"url":"https://apps.example.test/mf/","data":"pay-1","n":1})",
         true, "", true},
        {"not available", R"({"status":false,"url":"","data":""})", false, "", false},
        {"refused", std::nullopt, std::nullopt, "refused", false},
        {"without url", R"({"status":true,"data":"pay-1"})", std::nullopt,
         "Field 'url' is required, but it was missing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewframe::testing::onFreshBus([&] {
            ScriptedCatalogue catalogue;
            catalogue.answers["OPEN_MICROFRONT"] = {c.answer};
            catalogue.serve();
            auto wrapper = std::make_shared<ActivityWrapper>(host);
            const auto held =
                outcomeOf(SDKTarvoApi::shared().showMicroFront(wrapper, "mf-1", true, false));
            // The answer is written before it is judged, so the line is there for a refusal and
            // for an answer that cannot be read as well.
            EXPECT_TRUE(log->hasLine("#### respuesta show microfront... :" +
                                     ScriptedCatalogue::answerLine(c.answer)))
                << ::testing::PrintToString(log->lines());
            EXPECT_EQ(held.value, c.value);
            EXPECT_EQ(held.failure ? held.failure->messageOrNull() : "", c.failure);
            // Fatal, because requests[0] is read next. It also shows that a micro-front takes one
            // request, with no closing or reopening.
            ASSERT_EQ(catalogue.topics(), std::vector<std::string>{"OPEN_MICROFRONT"});
            EXPECT_NE(catalogue.requests[0].second.parameters().value_or("").find(
                          R"("idApp":"mf-1")"), std::string::npos);
            const auto screen = lastScreen<Minimal>();
            ASSERT_EQ(screen != nullptr, c.shown);
            // Leaves only the fresh-bus body; the loop goes on with the next case.
            if (!screen) return;
            EXPECT_EQ(screen->payload(), buildXonfigData("https://apps.example.test/mf/", "pay-1"));
            screen->view()->removeFromSuperview();
        });
    }
}

TEST_F(ScreenWrapperTest, WithoutAWrapperTheMicroAppOpenersFailAndAskNothing) {
    viewframe::testing::onFreshBus([&] {
        ScriptedCatalogue catalogue;
        // The topics are served although no request is expected: if an opener did publish one, it
        // would be kept and seen in the last check.
        catalogue.serve();
        auto& api = SDKTarvoApi::shared();
        const auto opened = outcomeOf(api.openMicroApplication("app-1", nullptr, true));
        const auto front = outcomeOf(api.showMicroFront(nullptr, "mf-1", true, false));
        // Pointers, so that the two optionals are looked at in place. The presence check is fatal
        // because the message is read through the optional on the next line.
        for (const auto* failure : {&opened.failure, &front.failure}) {
            ASSERT_TRUE(failure->has_value());
            EXPECT_EQ((*failure)->messageOrNull(), "No ActivityWrapper");
        }
        EXPECT_EQ(catalogue.topics(), std::vector<std::string>{});
    });
}

TEST_F(ScreenWrapperTest, FacadeOpensTheLoginRoutesAndSitesOnTheHostView) {
    using Api = SDKTarvoApi;
    struct Case {
        const char* name;
        std::function<void(Api&, const Wrapper&)> open;
        std::string url;
        std::string path;
        bool logsProfile;
    };
    const std::string site = "https://maps.example.test/cerca";
    // "Near me" joins the query to the address as it stands, so the caller brings the "?"; an
    // empty query leaves the address unchanged. The lambdas hold references to `site`, which is
    // declared first and lives until the test ends.
    const std::vector<Case> cases{
        {"login", [](Api& a, const Wrapper& w) { a.showLogin(w, true, false); },
         "https://login.example.test", "home", false},
        {"password", [](Api& a, const Wrapper& w) { a.showChangePassword(w, true, false); },
         "https://login.example.test", "changePassword", false},
        {"profile", [](Api& a, const Wrapper& w) { a.showProfile(w, true, false); },
         "https://login.example.test", "accountRegister", true},
        {"email", [](Api& a, const Wrapper& w) { a.showChangeEmail(w, true, false); },
         "https://login.example.test", "signUpQ5Account", true},
        {"site", [&](Api& a, const Wrapper& w) { a.showSite(w, site, true, false); },
         site, "/", false},
        {"near me with a query",
         [&](Api& a, const Wrapper& w) { a.showCercaDeMi(w, true, false, site, "?q=1&r=2"); },
         site + "?q=1&r=2", "/", false},
        {"near me without", [&](Api& a, const Wrapper& w) { a.showCercaDeMi(w, true, false, site, ""); },
         site, "/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewframe::testing::onFreshBus([&] {
            const auto wrapper = std::make_shared<ActivityWrapper>(host);
            log.log().clear();
            c.open(SDKTarvoApi::shared(), wrapper);
            const auto screen = lastScreen<Minimal>();
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->payload(), buildXonfigData(c.url, ""));
            EXPECT_EQ(screen->jsInjector().path(), c.path);
            EXPECT_EQ(screen->view()->constraints().size(), 4u);  // laid over the host view
            const Lines lines = log->lines();
            // The emptiness test comes first because front() on an empty list is undefined. The
            // line is expected from both the profile and the email opener and must be absent for
            // the rest.
            EXPECT_EQ(!lines.empty() && lines.front() == "---------------Show profile--------",
                      c.logsProfile) << ::testing::PrintToString(lines);
            EXPECT_EQ(errorLines(), Lines{});
            host->view()->subviews().back()->removeFromSuperview();
        });
    }

    // Without a host controller the login opener fails inside the wrapper: a line, no throw.
    viewframe::testing::onFreshBus([&] {
        const auto alone = std::make_shared<ActivityWrapper>(nullptr);
        EXPECT_NO_THROW(SDKTarvoApi::shared().showChangeEmail(alone, false, false));
        // The log was last cleared in the final case above, which ended without error lines, so
        // the one counted here comes from this call.
        EXPECT_EQ(errorLines().size(), 1u);
    });

    // Without a wrapper at all every opener is one error line and nothing opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("no wrapper: ") + c.name);
        viewframe::testing::onFreshBus([&] {
            const auto subviews = host->view()->subviews().size();
            log.log().clear();
            EXPECT_NO_THROW(c.open(SDKTarvoApi::shared(), nullptr));
            EXPECT_EQ(host->view()->subviews().size(), subviews);
            ASSERT_EQ(errorLines().size(), 1u);
            EXPECT_NE(errorLines().front().find("No ActivityWrapper"), std::string::npos);
        });
    }
}

TEST_F(ScreenWrapperTest, FacadeScanPushesTheScreenOnlyForTheSignedInUser) {
    struct Case {
        const char* name;
        bus::ResponseMessage answer;
        std::optional<std::string> pushedFor;
        bool errorLine;
    };
    // The first answer has an unknown key "x" and is still readable. The last one lacks "sub" and
    // "phone_number" and is not, although it does carry the user name the scan needs.
    const std::vector<Case> cases{
        {"signed in",
         bus::ResponseMessage("u", R"({"sub":"s-1","phone_number":"+52","username":"ana.lopez","x":1})"),
         "ana.lopez", false},
        {"nobody signed in",
         bus::ResponseMessage("u", std::nullopt, Failure(std::string("no session"))), std::nullopt,
         false},
        {"unreadable user", bus::ResponseMessage("u", R"({"username":"ana"})"), std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewframe::testing::onFreshBus([&] {
            int asked = 0;
            // The handler refers to the counter and the case by reference; both outlive it, as the
            // bus is used only inside this body.
            bus::Bus::bus().subscribe("getUserInfo", [&](const bus::RequestMessage&) {
                ++asked;
                return foundation::rx::Single<bus::ResponseMessage>::just(c.answer);
            });
            const auto before = shown.navigation->viewControllers().size();
            const auto wrapper = std::make_shared<ActivityWrapper>(host);
            log.log().clear();
            SDKTarvoApi::shared().scanIFEIOS(wrapper);
            // Runs whatever the scan left on the main queue, so the checks below see the finished
            // state.
            queue->runUntilIdle();
            EXPECT_EQ(asked, 1);
            const auto scan = std::dynamic_pointer_cast<camera::IFEScanController>(
                shown.navigation->topViewController());
            if (c.pushedFor) {
                ASSERT_NE(scan, nullptr);
                EXPECT_EQ(scan->tarvoId(), *c.pushedFor);
                EXPECT_EQ(scan->parentController(), host);
                // Takes the scan off again, so that the next case starts with the host's own stack
                // and cannot mistake this screen for its own.
                shown.navigation->popViewController(false);
            } else {
                EXPECT_EQ(shown.navigation->viewControllers().size(), before);
                const Lines lines = log->lines();
                // rfind with position 0 can match only at the very start, so this asks whether the
                // first line begins with "Error:".
                EXPECT_EQ(!lines.empty() && lines.front().rfind("Error:", 0) == 0, c.errorLine)
                    << ::testing::PrintToString(lines);
                // Nobody being signed in is an ordinary outcome and must leave the log empty, not
                // just free of "Error:" lines.
                if (!c.errorLine) {
                    EXPECT_EQ(lines, Lines{});
                }
            }
        });
    }
}

}  // namespace
}  // namespace tarvo::facade
