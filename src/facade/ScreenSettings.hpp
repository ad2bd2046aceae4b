#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/Failure.hpp"
#include "platform/HttpClient.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/ViewController.hpp"

namespace tarvo::facade {

// What the facade's screens take from the library's start-up, installed by the first initSDK:
// where the login web app, the OCR backend and the static files are, the main queue, how an
// HTTP client, and the icon of the minimal screens' launch configuration.
struct ScreenSettings {
    std::string loginWebAppOrigin;
    std::string ocrOrigin;
    std::string staticFilesOrigin;
    std::shared_ptr<platform::MainQueue> mainQueue;
    // The process's HTTP client, the one the backend clients use too.
    std::shared_ptr<platform::HttpClient> httpClient;
    // A PNG as bare base64 text; empty: the library's own.
    std::string launchIcon64;

    // The installed settings; empty ones before any start-up.
    static std::shared_ptr<const ScreenSettings> current();
    static void install(std::shared_ptr<const ScreenSettings> settings);
};

// The environment of a screen the facade builds on `host`: the host controller's own, with
// what it leaves empty (the HTTP client, the OCR, static-files origins, the main queue) taken
// from the start-up's settings. The host's environment itself is not changed.
std::shared_ptr<const platform::ui::ScreenEnvironment> screenEnvironmentFor(
    const platform::ui::ViewController& host);

// The failure of an opener the host handed no ActivityWrapper.
foundation::Failure missingWrapper();

// Registers the screen classes a host storyboard may name, by their plain names:
// "AlertViewController", "BlackTopbarTarvo", "InePhotoAlertViewController" and
// "ViewFrameViewControllerLibrary", and the storyboard "Main" with the scene
// "AlertViewController" (the no-internet dialog) unless the host has one. Once per registry;
// later calls change nothing.
void registerLibraryScreens(platform::ui::ScreenRegistry& registry);

}  // namespace tarvo::facade
