/*
 * Holds the wiring of the five ports and the catalogue's simplest operations. The row operations
 * hand their call straight to the plain repository and return its answer directly, not through a
 * Single. The two small helpers build a command's result and read a stored list column.
 */
#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"

namespace tarvo::appmanagement {

ApplicationsUserHistory::ApplicationsUserHistory(
    std::shared_ptr<UsersService> usersService,
    std::shared_ptr<AppsTransformationService> appTransformationService,
    std::shared_ptr<AppsRepositoryService> appsRepositoryService,
    std::shared_ptr<EventBusService> busService,
    std::shared_ptr<AppsRepositoryEncryptedService> appsRepositoryEncryptedService)
    : usersService_(std::move(usersService)),
      appTransformationService_(std::move(appTransformationService)),
      appsRepositoryService_(std::move(appsRepositoryService)),
      busService_(std::move(busService)),
      appsRepositoryEncryptedService_(std::move(appsRepositoryEncryptedService)) {}

ResponseBoolean ApplicationsUserHistory::setResponseBoolean(bool status, const char* message) {
    return ResponseBoolean::made(status, message);
}

std::vector<std::string> ApplicationsUserHistory::storedStringList(const std::string& json) const {
    // Empty text is not valid JSON, so it is answered here and never reaches the parser.
    if (json.empty()) return {};
    return appTransformationService_->jsonToStringList(json);
}

ResponseBoolean ApplicationsUserHistory::insert(const App& app) {
    // The store's answer becomes the status; the message stays empty even when that is false.
    return setResponseBoolean(appsRepositoryService_->insert(app), "");
}

App ApplicationsUserHistory::get(const App& app) {
    return appsRepositoryService_->get(app.id);
}

}  // namespace tarvo::appmanagement
