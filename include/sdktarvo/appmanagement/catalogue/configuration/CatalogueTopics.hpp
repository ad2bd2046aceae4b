#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include "sdktarvo/Export.hpp"
#include "sdktarvo/appmanagement/catalogue/configuration/CatalogueEnvironment.hpp"

namespace tarvo::appmanagement {

// Opens the catalogue database under `environment.config.dataDirectory` (created with its
// schema on first use), builds the catalogue over it and serves the 28 catalogue topics on the
// calling thread's bus for the rest of the thread. Call once, on the main thread. Throws a
// Failure when the database cannot be opened; no topic is registered then.
SDKT_EXPORT void startCatalogueTopics(CatalogueEnvironment environment);

}  // namespace tarvo::appmanagement
