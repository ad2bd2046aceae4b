/*
 * Gives a stored application row its printed form and its hash, both from the one field list in
 * format(), so the two cover the same fields.
 */
#include "appmanagement/store/periphery/repository/data/Application.hpp"

#include "appmanagement/store/periphery/repository/data/RowFormat.hpp"

namespace tarvo::appmanagement {

namespace {

RowFormat format(const Application& a) {
    // A field added to Application must be added here too, or text() and hashCode() both leave it
    // out.
    RowFormat f("Application.Impl [");
    f.add("id", a.id)
        .add("physicalId", a.physicalId)
        .add("name", a.name)
        .add("logo", a.logo)
        .add("url", a.url)
        .add("status", a.status)
        .add("embedded", a.embedded)
        .add("topBar", a.topBar)
        .add("tabBar", a.tabBar)
        .add("exposedFunctionalities", a.exposedFunctionalities)
        .add("profileInformation", a.profileInformation)
        .add("resourceAccess", a.resourceAccess)
        .add("applicationRelated", a.applicationRelated)
        .add("functionalAccess", a.functionalAccess)
        .add("idOpen", a.idOpen)
        .add("icon", a.icon)
        .add("iconMime", a.iconMime)
        .add("category", a.category)
        .add("hash", a.hash)
        .add("data", a.data);
    return f;
}

}  // namespace

// Builds the row form anew on each call; nothing is kept, so later changes to the members show.
std::string Application::text() const {
    return format(*this).text();
}
std::size_t Application::hashCode() const {
    return format(*this).hash();
}

}  // namespace tarvo::appmanagement
