#pragma once

#include <tuple>

#include "appmanagement/model/adapter/FieldSerializers.hpp"
#include "foundation/record/Field.hpp"

namespace tarvo::appmanagement {

// The launch-configuration fields that the catalogue's record and the frame's record share,
// with the same keys, serializers and order: from "tabBar" to "message". `C` is the record
// that holds them under these names.
template <class C>
constexpr auto sharedConfigurationFields() {
    using foundation::record::optional;
    return std::tuple(
        optional("tabBar", &C::tabBar).with(TabBarSerializer),
        optional("profileInformation", &C::profileInformation)
            .with(ProfileInformationImplSerializer),
        optional("resourceAccess", &C::resourceAccess).with(ResourcesImplSerializer),
        optional("functionalAccess", &C::functionalAccess).with(StringFunctionalAccessSerializer),
        optional("exposedFunctionalities", &C::exposedFunctionalities)
            .with(ExposedFunctionalitiesImplSerializer),
        optional("applicationRelated", &C::applicationRelated)
            .with(StringFunctionalAccessSerializer),
        optional("url", &C::url), optional("icon", &C::icon), optional("iconMime", &C::iconMime),
        optional("message", &C::message));
}

}  // namespace tarvo::appmanagement
