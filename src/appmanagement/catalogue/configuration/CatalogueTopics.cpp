#include "appmanagement/catalogue/configuration/CatalogueTopics.hpp"

#include <memory>
#include <utility>

#include "appmanagement/catalogue/configuration/AppManagementBus.hpp"
#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"

namespace tarvo::appmanagement {

void startCatalogueTopics(CatalogueEnvironment environment) {
    auto database = DBHelper(environment.config.dataDirectory).createDb();
    // The subscriptions keep the adapter, and through it the catalogue, alive.
    std::make_shared<AppManagementBus>(std::move(environment))
        ->initAppManagementBus(std::move(database));
}

}  // namespace tarvo::appmanagement
