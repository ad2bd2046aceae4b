// The load handshake against the real catalogue (temporary database, loopback mock backend):
// the boot information gathered at the opening reaches the page inside the handshake.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "CatalogueScene.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "viewframe/configuration/JavascriptInjector.hpp"

namespace tarvo::viewframe {
namespace {

using appmanagement::scenario::CatalogueScene;

TEST(HandshakeWithCatalogue, BootInformationReachesThePageInsideTheHandshake) {
    mockbackend::MockBackend backend;
    appmanagement::scenario::FakeCatalogue catalogue(backend);
    const auto app = appmanagement::scenario::listed("app-recargas", "Recargas");
    catalogue.setUserList("ana", appmanagement::scenario::kOrganization, {app});
    catalogue.setConfiguration("app-recargas", appmanagement::scenario::configurationJson(
                                                   "app-recargas", "h1", "", R"("name")"));
    platform::headless::ScopedLogCapture log;
    std::thread thread([&] {
        CatalogueScene scene(backend.baseUrl());
        scene.ask("GET_APPLICATIONS", "1",
                  nlohmann::json{{"userId", "ana"},
                                 {"organizationId", appmanagement::scenario::kOrganization}}
                      .dump());
        scene.ask("OPEN_APPLICATION", "o1", R"({"idApp":"app-recargas"})");

        platform::headless::ManualMainQueue queue;
        platform::headless::HeadlessWebView view(queue);
        JavascriptInjector injector(view, "xxx");
        injector.appLoadFinish("app-recargas");

        ASSERT_EQ(view.evaluatedScripts().size(), 1u);
        const std::string& script = view.evaluatedScripts()[0];
        const std::string prefix = "_onEvent_('sendBootInformation', '";
        ASSERT_EQ(script.rfind(prefix, 0), 0u) << script;
        const auto payload = nlohmann::json::parse(
            script.substr(prefix.size(), script.size() - prefix.size() - 2));
        EXPECT_EQ(payload["profileInformation"], nlohmann::json::parse(R"({"name":"Ana"})"));
        EXPECT_EQ(scene.store().getState("maOnshow-app-recargas"), "");
        EXPECT_EQ(scene.row("app-recargas").idOpen, "xxx");
    });
    thread.join();
    // The boot information is private: the bridge's lines show lengths only.
    EXPECT_TRUE(log->contains("#### IOS #### nativeToJs 2 eventName... sendBootInformation"));
    for (const auto& line : log->lines()) {
        if (line.rfind("####", 0) == 0 && line.find("Ana") != std::string::npos) {
            ADD_FAILURE() << line;
        }
    }
}

}  // namespace
}  // namespace tarvo::viewframe
