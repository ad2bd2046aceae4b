#pragma once

#include <string>

#include "foundation/record/Record.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The top bar of a micro-app's frame. A plain object: equal only to itself, its text the
// generic object text.
struct TopBarImpl : record::Identity<TopBarImpl> {
    std::string backgroundColor;
    std::string textStyle;
    std::string titleText;

    static constexpr auto fields() {
        using record::optional;
        return record::fields("com.orvalis.microapps.appmanagement.adapter.TopBarImpl",
                              optional("backgroundColor", &TopBarImpl::backgroundColor),
                              optional("textStyle", &TopBarImpl::textStyle),
                              optional("titleText", &TopBarImpl::titleText));
    }
};

}  // namespace tarvo::appmanagement
