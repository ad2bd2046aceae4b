#pragma once

#include "foundation/record/Record.hpp"
#include "viewframe/adapter/TopBarImpl.hpp"

// The top bar the frame and the catalogue share, declared where the host meets it; here is its
// field table for the record mechanism.
constexpr auto tarvo::viewframe::TopBarImpl::fields() {
    using R = TopBarImpl;
    namespace record = foundation::record;
    using record::optional;
    return record::fields("com.orvalis.microapps.appmanagement.adapter.TopBarImpl",
                          optional("backgroundColor", &R::backgroundColor),
                          optional("textStyle", &R::textStyle),
                          optional("titleText", &R::titleText));
}

namespace tarvo::appmanagement {

namespace record = foundation::record;

using viewframe::TopBarImpl;

}  // namespace tarvo::appmanagement
