// The page's lists of favourite and recent items, kept by the host behind the bus.
#include "minimalviewframe/configuration/JavascriptInjector.hpp"

namespace tarvo::minimalviewframe {

void JavascriptInjector::addFavorites(const std::string& userId, const std::string& idApp,
                                      const std::string& data, const std::string& id,
                                      const std::string& operationId) {
    // busOperation gets the line to print, the id to answer under and a callable that starts the
    // work. The callable captures the parameters by reference, so it must run before addFavorites
    // returns; the same holds for the other methods here.
    busOperation("---addFavorites nativo---", operationId,
                 [&] { return Factory::addFavorites(userId, idApp, data, id); });
}

void JavascriptInjector::removeFavorites(const std::string& userId, const std::string& idApp,
                                         const std::string& id, const std::string& operationId) {
    // Only the identifying values are needed to remove an item; there is no data argument as there
    // is when adding one.
    busOperation("---removeFavorites nativo---", operationId,
                 [&] { return Factory::removeFavorites(userId, idApp, id); });
}

void JavascriptInjector::getFavorites(const std::string& userId, const std::string& idApp,
                                      std::int32_t limit, const std::string& operationId) {
    // The limit reaches the factory unchanged: zero or a negative number is not rejected or
    // adjusted on this path.
    busOperation("---getFavorites nativo---", operationId,
                 [&] { return Factory::getFavorites(userId, idApp, limit); });
}

void JavascriptInjector::addRecent(const std::string& userId, const std::string& idApp,
                                   const std::string& data, const std::string& id,
                                   const std::string& operationId) {
    // Same shape and argument order as addFavorites, but through the factory's separate
    // recent-items call. A change to one list's arguments therefore has to be repeated for the
    // other.
    busOperation("---addRecent nativo---", operationId,
                 [&] { return Factory::addRecent(userId, idApp, data, id); });
}

void JavascriptInjector::removeRecent(const std::string& userId, const std::string& idApp,
                                      const std::string& id, const std::string& operationId) {
    busOperation("---removeRecent nativo---", operationId,
                 [&] { return Factory::removeRecent(userId, idApp, id); });
}

void JavascriptInjector::getRecent(const std::string& userId, const std::string& idApp,
                                   std::int32_t limit, const std::string& operationId) {
    busOperation("---getRecent nativo---", operationId,
                 [&] { return Factory::getRecent(userId, idApp, limit); });
}

}  // namespace tarvo::minimalviewframe
