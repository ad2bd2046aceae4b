#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"
#include "sdktarvo/foundation/TextMap.hpp"

namespace tarvo::viewframe {

// The tab bar of a micro-app's frame, carried for the host (the frame shows none). Each tab is
// a map of whatever keys the configuration gives it, in their order. "boderStyle" is the key's
// spelling. The members are its read/write properties, every one optional in JSON. A value:
// equal when all six are. One thread at a time.
struct SDKT_EXPORT TabBarImpl {
    TabBarImpl() = default;
    explicit TabBarImpl(std::string color, std::string selectedColor = {},
                        std::string backgroundColor = {}, std::string boderStyle = {},
                        std::string position = {}, std::vector<foundation::TextMap> tabs = {})
        : color(std::move(color)),
          selectedColor(std::move(selectedColor)),
          backgroundColor(std::move(backgroundColor)),
          boderStyle(std::move(boderStyle)),
          position(std::move(position)),
          tabs(std::move(tabs)) {}

    std::string color;
    std::string selectedColor;
    std::string backgroundColor;
    std::string boderStyle;
    std::string position;
    std::vector<foundation::TextMap> tabs;

    bool operator==(const TabBarImpl& other) const;
    // The six fields folded by 31 in declared order, from the hash of `color`.
    std::int32_t hashCode() const;
    // "TabBarImpl(color=..., selectedColor=..., ..., tabs=[{pagePath=..., text=...}])".
    std::string toString() const;

    // The field table of the record mechanism; defined where the mechanism is used.
    static constexpr auto fields();
};

using TabBar = TabBarImpl;
using TabBarImplCompanion = foundation::RecordCompanion<TabBarImpl>;

}  // namespace tarvo::viewframe

extern template class tarvo::foundation::RecordSerializer<tarvo::viewframe::TabBarImpl>;
extern template class tarvo::foundation::RecordCompanion<tarvo::viewframe::TabBarImpl>;
