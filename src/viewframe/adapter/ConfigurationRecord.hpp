#pragma once

#include <tuple>

#include "appmanagement/model/adapter/ConfigurationFields.hpp"
#include "appmanagement/model/adapter/ExposedFunctionalitiesImpl.hpp"
#include "appmanagement/model/adapter/ProfileInformationImpl.hpp"
#include "appmanagement/model/adapter/ResourcesImpl.hpp"
#include "appmanagement/model/adapter/TabBarImpl.hpp"
#include "appmanagement/model/adapter/TopBarImpl.hpp"
#include "foundation/record/Record.hpp"
#include "viewframe/adapter/ConfigurationImpl.hpp"
#include "viewframe/adapter/FieldSerializers.hpp"

// The frame's launch configuration as the record mechanism sees it. The nested records have
// the same keys and rules in the frame as in the catalogue, so their field tables come with
// the catalogue's headers and the fields from "tabBar" to "message" are the catalogue's list.
// Only the top bar differs: the frame's is always there, so JSON null for it fails the read.
constexpr auto tarvo::viewframe::ConfigurationImpl::fields() {
    using C = ConfigurationImpl;
    namespace record = foundation::record;
    using record::optional;
    return std::apply(
        [](auto... shared) {
            return record::fields("com.orvalis.microapps.viewframe.adapter.ConfigurationImpl",
                                  optional("tokenSession", &C::tokenSession),
                                  optional("idOpen", &C::idOpen),
                                  optional("topBar", &C::topBar).with(TopBarSerializer), shared...,
                                  optional("dataPayment", &C::dataPayment));
        },
        appmanagement::sharedConfigurationFields<C>());
}

namespace tarvo::viewframe {

namespace record = foundation::record;

}  // namespace tarvo::viewframe
