#pragma once

#include "foundation/record/Record.hpp"
#include "viewframe/adapter/TabBarImpl.hpp"

// The tab bar the frame and the catalogue share, declared where the host meets it; here is its
// field table for the record mechanism.
constexpr auto tarvo::viewframe::TabBarImpl::fields() {
    using R = TabBarImpl;
    namespace record = foundation::record;
    using record::optional;
    return record::fields(
        "com.orvalis.microapps.appmanagement.adapter.TabBarImpl", optional("color", &R::color),
        optional("selectedColor", &R::selectedColor),
        optional("backgroundColor", &R::backgroundColor), optional("boderStyle", &R::boderStyle),
        optional("position", &R::position), optional("tabs", &R::tabs));
}

namespace tarvo::appmanagement {

namespace record = foundation::record;

using viewframe::TabBarImpl;

}  // namespace tarvo::appmanagement
