/*
 * Checks what the frame's interface and its exported names promise to callers. The title and URL
 * kept by the interface throw until they are set, the exported configuration types share one top
 * bar, and the empty coder is a new object on each call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "FrameDoubles.hpp"
#include "viewframe/ExportedNames.hpp"
#include "viewframe/view/ViewFrameViewControllerLibraryKt.hpp"

namespace tarvo::viewframe {
namespace {

using testing::failureOf;

// A frame view that implements only what the interface leaves open.
struct BareView final : SDKTOVMABBBaseViewFrameInterface {
    // These overrides exist so that BareView can be created; a further pure virtual method in the
    // interface would stop this test from compiling until it is overridden here too.
    std::shared_ptr<ViewFramePresenterInterface> presenter() const override { return nullptr; }
    void setPresenter(std::shared_ptr<ViewFramePresenterInterface>) override {}
    bool setActivityConfig(const ConfigurationImpl&) override { return true; }
    bool setViewFrameTopBar() override { return true; }
    bool mountComponents() override { return true; }
    void hideSplashScreen() override {}
    void showSplashScreen() override {}
    void switchGoBackButton(bool) override {}
};

TEST(BaseViewFrameInterface, UnsetTitleAndUrlFailNamingTheField) {
    BareView view;
    EXPECT_EQ(failureOf([&] { view.bvTitle(); }),
              "UninitializedPropertyAccessException: lateinit property bvTitle has not been "
              "initialized");
    EXPECT_EQ(failureOf([&] { view.bvUrl(); }),
              "UninitializedPropertyAccessException: lateinit property bvUrl has not been "
              "initialized");
    view.setBvTitle("T");
    view.setBvUrl("https://x");
    EXPECT_EQ(view.bvTitle() + " " + view.bvUrl(), "T https://x");
}

TEST(ExportedNames, NameTheFrameRecord) {
    SDKTOVMABEConfigurationImpl configuration;
    // The title is written through the interface and read back through the implementation, so both
    // must reach the same top bar object; a copy on either path would lose the "T".
    SDKTOVMABEConfiguration& asInterface = configuration;
    SDKTOVMABETopBar& topBar = *asInterface.topBar;
    topBar.titleText = "T";
    EXPECT_EQ(configuration.topBar->titleText, "T");
}

TEST(ExportedNames, EmptyCoderIsFreshOnEveryCall) {
    auto first = SDKTViewFrameViewControllerLibraryKt::createEmptyNSEncoder();
    auto second = createEmptyNSEncoder();
    ASSERT_TRUE(first && second);
    // Both coders are still held here, so unequal pointers mean two objects and not a reused
    // address.
    EXPECT_NE(first, second);
    // An empty coder counts as finished from the start and holds no value under "root".
    for (const auto& coder : {first, second}) {
        EXPECT_TRUE(coder->finished());
        EXPECT_FALSE(coder->containsValue("root"));
    }
}

}  // namespace
}  // namespace tarvo::viewframe
