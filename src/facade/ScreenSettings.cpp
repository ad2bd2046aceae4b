/*
 * Holds the start-up's values for screens in one process-wide atomic pointer and fills the gaps of
 * a host's screen environment from them. An install swaps in a whole new object, so a reader on
 * another thread sees the old set or the new one. The pointer is never null, so callers read
 * fields unchecked.
 */
#include "facade/ScreenSettings.hpp"

#include <atomic>

#include "camera/InePhotoAlertViewController.hpp"
#include "toolscreens/AlertViewController.hpp"
#include "viewframe/view/ViewFrameViewControllerLibrary.hpp"

namespace tarvo::facade {

namespace {

// Installed on the main thread by the start-up; read wherever a screen is built.
std::atomic<std::shared_ptr<const ScreenSettings>>& slot() {
    static std::atomic<std::shared_ptr<const ScreenSettings>> installed{
        std::make_shared<const ScreenSettings>()};
    return installed;
}

}  // namespace

std::shared_ptr<const ScreenSettings> ScreenSettings::current() { return slot().load(); }

void ScreenSettings::install(std::shared_ptr<const ScreenSettings> settings) {
    // Null resets to empty settings, which keeps current() from answering null.
    slot().store(settings ? std::move(settings) : std::make_shared<const ScreenSettings>());
}

std::shared_ptr<const platform::ui::ScreenEnvironment> screenEnvironmentFor(
    const platform::ui::ViewController& host) {
    const auto& own = host.environmentPtr();
    // One snapshot serves the whole function, so an install meanwhile cannot mix two sets.
    const auto settings = ScreenSettings::current();
    const bool needsClient = !own->httpClient && settings->httpClient;
    const bool needsOcr = own->ocrOrigin.empty() && !settings->ocrOrigin.empty();
    const bool needsFiles = own->staticFilesOrigin.empty() && !settings->staticFilesOrigin.empty();
    const bool needsQueue = !own->mainQueue && settings->mainQueue;
    // A value missing on both sides counts as not needed. A host lacking just the OCR origin,
    // which the settings have, gets a copy with that one field filled.
    if (!needsClient && !needsOcr && !needsFiles && !needsQueue) return own;
    auto filled = std::make_shared<platform::ui::ScreenEnvironment>(*own);
    if (needsClient) filled->httpClient = settings->httpClient;
    if (needsOcr) filled->ocrOrigin = settings->ocrOrigin;
    if (needsFiles) filled->staticFilesOrigin = settings->staticFilesOrigin;
    if (needsQueue) filled->mainQueue = settings->mainQueue;
    return filled;
}

foundation::Failure missingWrapper() {
    return foundation::Failure("IllegalArgumentException", "No ActivityWrapper");
}

void registerLibraryScreens(platform::ui::ScreenRegistry& registry) {
    // This class marks the whole set: it goes in last of the three registrations, so a run that
    // threw in the first two is repeated by the next call.
    if (registry.isRegistered(std::string(viewframe::ViewFrameViewControllerLibrary::kClassName))) {
        return;
    }
    toolscreens::registerToolScreens(registry);
    camera::registerCameraScreens(registry);
    viewframe::ViewFrameViewControllerLibrary::registerClass(registry);
    // The connectivity test screen's dialog comes from the "Main" storyboard; a host without
    // one of its own gets the library's.
    if (!registry.hasStoryboard("Main")) {
        registry.addStoryboard("Main", {{"AlertViewController", "AlertViewController"}});
    }
}

}  // namespace tarvo::facade
