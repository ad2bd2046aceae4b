#pragma once

#include <string>
#include <utility>

#include "foundation/record/Value.hpp"

namespace tarvo::viewframe {

namespace record = foundation::record;

// The pair of ids of the load handshake: the micro-app the page reported and the frame's
// instance id, under which the catalogue records this showing and to which events are sent.
struct AppLoadFinishMsg : record::Value<AppLoadFinishMsg> {
    std::string idApp;
    std::string idOpen;

    AppLoadFinishMsg() = default;
    AppLoadFinishMsg(std::string idApp, std::string idOpen)
        : idApp(std::move(idApp)), idOpen(std::move(idOpen)) {}

    const std::string& getIdApp() const { return idApp; }
    void setIdApp(std::string value) { idApp = std::move(value); }
    const std::string& getIdOpen() const { return idOpen; }
    void setIdOpen(std::string value) { idOpen = std::move(value); }

    static constexpr auto fields() {
        using A = AppLoadFinishMsg;
        return record::fields("com.orvalis.microapps.viewframe.adapter.AppLoadFinishMsg",
                              record::optional("idApp", &A::idApp),
                              record::optional("idOpen", &A::idOpen));
    }
};

}  // namespace tarvo::viewframe
