/*
 * Runs the catalogue against a loopback mock backend and turns its asynchronous bus answers into
 * plain return values. The constructor builds the environment around one manual main queue and one
 * fresh directory, opens the database there and then serves the two login topics. After that ask()
 * publishes a request and drives the queue itself, and readable() formats what came back.
 */
#include "CatalogueDemoHost.hpp"

#include <stdlib.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "appmanagement/store/configuration/DBHelper.hpp"
#include "bus/service/Bus.hpp"
#include "platform/linux/CurlHttpClient.hpp"
#include "platform/linux/FileSecureKeyValueStore.hpp"

namespace tarvo::examples {

namespace {

using Answer = foundation::rx::Single<bus::ResponseMessage>;

// mkdtemp writes the unique suffix over the six X's in the string's own buffer, so `pattern` names
// the created directory on return.
std::filesystem::path freshDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "catalogue-demo-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace

CatalogueDemoHost::CatalogueDemoHost(const std::filesystem::path& catalogueData)
    : dataDirectory_(freshDirectory()),
      queue_(std::make_shared<platform::headless::ManualMainQueue>()) {
    mockbackend::CatalogueRoutes{catalogueData}.addTo(backend_);

    appmanagement::CatalogueEnvironment environment;
    // The client and the catalogue share the queue that ask() runs; work posted to a different
    // queue would not be run there.
    environment.httpClient = std::make_shared<platform::linux_impl::CurlHttpClient>(queue_);
    environment.mainQueue = queue_;
    environment.keychain =
        std::make_shared<platform::linux_impl::FileSecureKeyValueStore>(dataDirectory_ / "secure");
    environment.config.catalogue.baseUrl = backend_.baseUrl();
    environment.config.configuration.baseUrl = backend_.baseUrl();
    environment.config.apiGatewayKey = "demoKey0123456789demoKey0123456789abcdef";
    environment.config.organizationId = kOrganization;
    environment.config.dataDirectory = dataDirectory_;

    catalogue_ = std::make_shared<appmanagement::AppManagementBus>(environment);
    catalogue_->initAppManagementBus(appmanagement::DBHelper(dataDirectory_).createDb());

    // What the login services would answer for a signed-in user.
    auto& bus = bus::Bus::bus();
    bus.subscribe("getToken", [](const bus::RequestMessage& request) {
        return Answer::just(bus::ResponseMessage(request.id(), "demo-session-token"));
    });
    bus.subscribe("getUserInfo", [](const bus::RequestMessage& request) {
        return Answer::just(bus::ResponseMessage(
            request.id(), R"({"sub":"5e1f","username":"demo-user","name":"Demo"})"));
    });
}

CatalogueDemoHost::~CatalogueDemoHost() {
    // Released before the directory goes: members are destroyed only after this body, so without
    // the reset the host would still hold the catalogue while its files were removed.
    catalogue_.reset();
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, which in a destructor
    // would end the program.
    std::filesystem::remove_all(dataDirectory_, ignored);
}

std::optional<bus::ResponseMessage> CatalogueDemoHost::ask(const std::string& topic,
                                                           const std::string& id,
                                                           const std::string& parameters) {
    // The subscriber shares ownership of this slot, so an answer that comes after the wait has
    // given up still writes to live memory.
    auto answer = std::make_shared<std::optional<bus::ResponseMessage>>();
    bus::RequestMessage request(id, std::nullopt, parameters);
    bus::Bus::bus()
        .publishAsync(topic, request)
        .subscribe([answer](const bus::ResponseMessage& response) {
            // Later answers to the same request are ignored. If none comes in time, the slot stays
            // empty and the caller gets nullopt.
            if (!*answer) *answer = response;
        });
    queue_->runUntil([answer] { return answer->has_value(); });
    // Let the work that follows the answer (a list refresh, the boot information) finish too.
    queue_->runUntil([] { return false; }, std::chrono::milliseconds(200));
    return *answer;
}

std::string readable(const std::string& topic, const std::optional<bus::ResponseMessage>& answer) {
    std::string text = "== " + topic + "\n";
    if (!answer) return text + "   no answer\n";
    text += "   answer id: " + answer->id().value_or("null") + "\n";
    if (answer->error()) return text + "   error: " + answer->error()->messageOrNull() + "\n";
    const std::string result = answer->result().value_or("");
    // With exceptions off, text that is not JSON gives a discarded value and is printed unchanged,
    // as is an empty result. The ordered type keeps the answer's key order: {"b":1,"a":2} prints b
    // first.
    const auto json = nlohmann::ordered_json::parse(result, nullptr, false);
    text += "   result: " + (json.is_discarded() ? result : json.dump(2)) + "\n";
    return text;
}

}  // namespace tarvo::examples
