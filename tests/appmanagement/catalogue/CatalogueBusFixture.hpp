#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "appmanagement/store/service/SQLiterAppsRepositoryService.hpp"
#include "bus/service/Bus.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/linux/CurlHttpClient.hpp"

namespace tarvo::appmanagement {

// The catalogue started on the bus of a fresh thread (a thread's bus keeps its topics for the
// thread's life), over a database in a temp directory and the in-memory secure store, with
// the log captured. `run` executes a test's body on that thread.
class CatalogueBusFixture : public ::testing::Test {
  protected:
    CatalogueBusFixture() : helper_(dir_.path()), database_(helper_.createDb()) {
        repository = std::make_shared<SQLiterAppsRepositoryService>(database_);
    }

    void run(const std::function<void()>& body) {
        std::thread thread([&] {
            CatalogueEnvironment environment;
            environment.mainQueue = queue_;
            environment.httpClient = std::make_shared<platform::linux_impl::CurlHttpClient>(queue_);
            environment.keychain = keychain;
            environment.config.organizationId = kOrganization;
            adapter = std::make_shared<AppManagementBus>(environment);
            adapter->initAppManagementBus(database_);
            log.log().clear();
            body();
            adapter.reset();
        });
        thread.join();
    }

    // The answers given during the publish, read as soon as it returns.
    static std::vector<bus::ResponseMessage> publish(const std::string& topic,
                                                     const bus::RequestMessage& request) {
        std::vector<bus::ResponseMessage> answers;
        auto handle =
            bus::Bus::bus()
                .publishAsync(topic, request)
                .subscribe([&](const bus::ResponseMessage& answer) { answers.push_back(answer); });
        handle.dispose();
        return answers;
    }

    // The one answer of a request with `parameters`.
    static bus::ResponseMessage ask(const std::string& topic, const std::string& id,
                                    std::optional<std::string> parameters) {
        auto answers = publish(topic, bus::RequestMessage(id, std::nullopt, std::move(parameters)));
        EXPECT_EQ(answers.size(), 1u) << topic;
        return answers.empty() ? bus::ResponseMessage() : answers.front();
    }

    static std::string errorMessage(const bus::ResponseMessage& answer) {
        if (!answer.error()) return "<no error>";
        return answer.error()->messageOrNull();
    }

    // A stored application with its configuration columns.
    void store(App app) {
        ASSERT_TRUE(repository->insert(app));
        ASSERT_TRUE(repository->updateConfigurationApplication(app));
    }

    static constexpr const char* kOrganization =
        "0123456789ab-00000000-0000-0000-0000-000000000001";

    tarvo::testing::TempDirectory dir_;
    DBHelper helper_;
    std::shared_ptr<Database> database_;
    std::shared_ptr<SQLiterAppsRepositoryService> repository;
    std::shared_ptr<platform::headless::InMemorySecureKeyValueStore> keychain =
        std::make_shared<platform::headless::InMemorySecureKeyValueStore>();
    std::shared_ptr<platform::headless::ManualMainQueue> queue_ =
        std::make_shared<platform::headless::ManualMainQueue>();
    platform::headless::ScopedLogCapture log;
    std::shared_ptr<AppManagementBus> adapter;
};

}  // namespace tarvo::appmanagement
