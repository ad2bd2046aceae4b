// The quick start: a window, the library started against the mock backend, the mock's demo user
// signed in and the micro-app "app-recargas" opened. Ends once the page shows its answers.
#include <sdktarvo/SDKTarvo.hpp>

#include <iostream>

using namespace tarvo;

int main(int argc, char** argv) {
    const std::string backend = argc > 1 ? argv[1] : "http://127.0.0.1:8080";
    const std::string organization = "0123456789ab-5f0c2a9e-7d1b-4c3e-9a8f-2b6d4e1c0a7f";
    facade::StartSettings settings;
    for (auto* endpoint : {&settings.config.catalogue, &settings.config.configuration,
                           &settings.config.identity, &settings.config.paymentGateway}) {
        endpoint->baseUrl = backend;
    }
    settings.config.staticFilesOrigin = backend;
    settings.config.apiGatewayKey = "quick-start";  // the mock's --api-key, when it was given one
    settings.config.organizationId = organization;
    settings.config.dataDirectory = "quick-start-data";
    auto queue = std::make_shared<platform::linux_impl::GLibMainQueue>();
    settings.mainQueue = queue;
    settings.log = facade::LogSettings{{}, platform::LogThreshold::error};  // errors only
    appmanagement::DBHelper database(settings.config.dataDirectory);
    auto& api = facade::SDKTarvoApi::shared();
    if (const auto started = api.initSDK(database, settings); !started.ok()) {
        std::cerr << "initSDK: " << started.reason() << "\n";
        return 1;
    }

    // The page reports on a topic the host serves; "shown": every answer is on the page.
    bool shown = false, failed = false;
    bus::Bus::bus().subscribe("DEMO_PAGE_REPORT", [&](const bus::RequestMessage& report) {
        shown = shown || report.parameters().value_or("").find(R"("shown")") != std::string::npos;
        return foundation::rx::Single<bus::ResponseMessage>::just(
            bus::ResponseMessage(report.id(), std::string("\"OK\"")));
    });

    platform::linux_impl::HostWindow window({375, 667, "Quick start", queue});
    auto wrapper = std::make_shared<facade::ActivityWrapper>(window.viewController());
    api.login("demo.user", "Secreto123").subscribe([&](const auto&) {
        // The catalogue opens the apps it has listed: the user's list first.
        api.getMyApplications(organization).subscribe([&](const auto&) {
            api.openMicroApplication("app-recargas", wrapper, false).subscribe([&](bool) {
                window.refresh();
            });
        });
    }, [&](const foundation::Failure& failure) {
        std::cerr << "login: " << failure.messageOrNull() << "\n";
        failed = true;
    });
    queue->runUntil([&] { return shown || failed; }, std::chrono::minutes(1));  // or a GTK loop
    std::cout << (shown ? "app-recargas shows its answers\n" : "no answers from the page\n");
    return shown ? 0 : 1;
}
