// Process start to the first micro-app page as a host gets there through the library: the
// library started with initSDK on the GLib main queue in a fresh data directory, a sign-in, the
// user's list and the micro-app opened in a WebKitGTK window, until its page reports on the bus
// that it has loaded. Built against the shared library and its public headers only.
//   first-page-library BASE_URL DATA_DIRECTORY
// Exits 0 once the page has reported, 1 on any failure or after 30 s.
#include <sdktarvo/SDKTarvo.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "HeadlessWebKit.hpp"

namespace {

using namespace tarvo;
using namespace std::chrono_literals;

constexpr const char* kOrganization = "0123456789ab-5f0c2a9e-7d1b-4c3e-9a8f-2b6d4e1c0a7f";

template <class T>
std::optional<T> await(platform::linux_impl::GLibMainQueue& queue,
                       const foundation::rx::Single<T>& single) {
    std::optional<T> value;
    bool failed = false;
    single.subscribe([&](const T& v) { value = v; },
                     [&](const foundation::Failure&) { failed = true; });
    queue.runUntil([&] { return value || failed; }, 30s);
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: first-page-library BASE_URL DATA_DIRECTORY\n");
        return 2;
    }
    headless::prepareWebKitEnvironment();
    platform::setLogSink({}, platform::LogThreshold::off);
    const std::string base = argv[1];
    auto queue = std::make_shared<platform::linux_impl::GLibMainQueue>();
    platform::SdkConfig config;
    for (auto* endpoint :
         {&config.catalogue, &config.configuration, &config.identity, &config.metadataAndPin,
          &config.paymentGateway, &config.rechargeGateway, &config.balanceService, &config.ocr}) {
        endpoint->baseUrl = base;
    }
    config.staticFilesOrigin = base;
    config.loginWebAppOrigin = base;
    config.apiGatewayKey = "first-page-key";
    config.organizationId = kOrganization;
    config.dataDirectory = argv[2];
    facade::StartSettings settings;
    settings.config = config;
    settings.mainQueue = queue;
    appmanagement::DBHelper database(config.dataDirectory);
    auto& api = facade::SDKTarvoApi::shared();
    if (!api.initSDK(database, settings).ok()) return 1;

    bool loaded = false;
    bus::Bus::bus().subscribe("DEMO_PAGE_REPORT", [&loaded](const bus::RequestMessage& request) {
        loaded =
            loaded || request.parameters().value_or("").find("\"loaded\"") != std::string::npos;
        return foundation::rx::Single<bus::ResponseMessage>::just(
            bus::ResponseMessage(request.id(), std::string("\"OK\"")));
    });
    if (!await(*queue, api.login("demo.user", "Secreto123"))) return 1;
    if (!await(*queue, api.getMyApplications(kOrganization))) return 1;
    platform::linux_impl::HostWindow window({375, 667, "first page", queue});
    const auto wrapper = std::make_shared<facade::ActivityWrapper>(window.viewController());
    if (!await(*queue, api.openMicroApplication("app-recargas", wrapper, false)).value_or(false)) {
        return 1;
    }
    return queue->runUntil([&] { return loaded; }, 30s) ? 0 : 1;
}
