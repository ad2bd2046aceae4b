#pragma once

#include <string>
#include <vector>

#include "appmanagement/model/core/domain/BootInformation.hpp"
#include "appmanagement/model/core/domain/Resources.hpp"
#include "foundation/rx/Observable.hpp"

namespace tarvo::appmanagement {

// What the catalogue asks of other components over the calling thread's bus. Called on the
// main thread. Each operation answers a buffering stream: a value given before anybody
// subscribes waits for the first observer. No stream ever fails: a failure shows as a
// fallback value after its log lines.
class EventBusService {
  public:
    EventBusService() = default;
    EventBusService(const EventBusService&) = delete;
    EventBusService& operator=(const EventBusService&) = delete;
    virtual ~EventBusService() = default;

    // Tells the host that a new application list was stored ("appsUpdate"); the bus's
    // delivery status, or the empty text.
    virtual foundation::rx::Observable<std::string> sendAppsUpdate() = 0;
    // The signed-in user's session token, or the empty text; may come after the call returns.
    virtual foundation::rx::Observable<std::string> getToken() = 0;
    // The user's profile values for `profileFields` and the data of every resource to load;
    // may come after the call returns.
    virtual foundation::rx::Observable<BootInformation> applicationBootInformation(
        const std::vector<std::string>& profileFields, const std::vector<Resources>& resources) = 0;
};

}  // namespace tarvo::appmanagement
