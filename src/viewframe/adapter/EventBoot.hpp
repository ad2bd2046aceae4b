#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::viewframe {

namespace record = foundation::record;

// The headers of an event on "MICROAPP_EVENTS": the frame instance it is meant for and the
// name under which the page receives it. Read leniently: other keys are skipped.
struct EventBoot : record::Value<EventBoot> {
    std::string instanceId;
    std::string eventName;

    const std::string& getInstanceId() const { return instanceId; }
    const std::string& getEventName() const { return eventName; }

    static constexpr auto fields() {
        using E = EventBoot;
        return record::fields("com.orvalis.microapps.viewframe.adapter.EventBoot",
                              record::optional("instanceId", &E::instanceId),
                              record::optional("eventName", &E::eventName));
    }
};

}  // namespace tarvo::viewframe
