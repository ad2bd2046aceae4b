#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "CatalogueRoutes.hpp"
#include "MockBackend.hpp"
#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "bus/core/domain/ResponseMessage.hpp"
#include "platform/headless/ManualMainQueue.hpp"

namespace tarvo::examples {

// A headless host of the catalogue: the loopback mock backend serving a small catalogue, a
// database in a fresh data directory, the catalogue's 28 topics on this thread's bus, and fixed
// answers on the two login topics the catalogue asks ("getToken", "getUserInfo"). The host's
// main loop is a manual main queue that it runs until each answer has come.
class CatalogueDemoHost {
  public:
    static constexpr const char* kUser = "demo-user";
    static constexpr const char* kOrganization =
        "0123456789ab-5f0c2a9e-7d1b-4c3e-9a8f-2b6d4e1c0a7f";

    explicit CatalogueDemoHost(const std::filesystem::path& catalogueData);
    ~CatalogueDemoHost();
    CatalogueDemoHost(const CatalogueDemoHost&) = delete;
    CatalogueDemoHost& operator=(const CatalogueDemoHost&) = delete;

    // Publishes the request, runs the main queue until its answer has come (or ten seconds
    // have passed) and returns the answer.
    std::optional<bus::ResponseMessage> ask(const std::string& topic, const std::string& id,
                                            const std::string& parameters);

    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }

  private:
    std::filesystem::path dataDirectory_;
    mockbackend::MockBackend backend_;
    std::shared_ptr<platform::headless::ManualMainQueue> queue_;
    std::shared_ptr<appmanagement::AppManagementBus> catalogue_;
};

// The answer as a reader wants it: its id, then the result (JSON indented) or the error.
std::string readable(const std::string& topic, const std::optional<bus::ResponseMessage>& answer);

}  // namespace tarvo::examples
