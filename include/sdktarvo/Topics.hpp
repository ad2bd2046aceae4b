#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

// Starting the library's topics on the main thread's bus: the catalogue, the identity topics
// and the core functions, each with the environment it takes from the platform.

#include "sdktarvo/appmanagement/catalogue/configuration/CatalogueEnvironment.hpp"
#include "sdktarvo/appmanagement/catalogue/configuration/CatalogueTopics.hpp"
#include "sdktarvo/corefunctionality/configuration/CoreFunctionalityEnvironment.hpp"
#include "sdktarvo/corefunctionality/configuration/CoreFunctionalityFactory.hpp"
#include "sdktarvo/login/configuration/LoginFactory.hpp"
#include "sdktarvo/login/periphery/service/LoginEnvironment.hpp"
#include "sdktarvo/login/periphery/service/LoginModule.hpp"
