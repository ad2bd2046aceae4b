#pragma once

#include <string>
#include <vector>

#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The tab bar of a micro-app's frame; each tab is a map of whatever keys the configuration
// gives it. "boderStyle" is the key's spelling.
struct TabBarImpl : record::Value<TabBarImpl> {
    std::string color;
    std::string selectedColor;
    std::string backgroundColor;
    std::string boderStyle;
    std::string position;
    std::vector<record::TextMap> tabs;

    static constexpr auto fields() {
        using record::optional;
        return record::fields("com.orvalis.microapps.appmanagement.adapter.TabBarImpl",
                              optional("color", &TabBarImpl::color),
                              optional("selectedColor", &TabBarImpl::selectedColor),
                              optional("backgroundColor", &TabBarImpl::backgroundColor),
                              optional("boderStyle", &TabBarImpl::boderStyle),
                              optional("position", &TabBarImpl::position),
                              optional("tabs", &TabBarImpl::tabs));
    }
};

}  // namespace tarvo::appmanagement
