#pragma once

#include <string>
#include <vector>

#include "appmanagement/catalogue/core/boundary/exit/EventBusService.hpp"
#include "foundation/record/TextMap.hpp"

namespace tarvo::appmanagement {

// The catalogue's client of the calling thread's bus: announces new application lists to the
// host, asks the login services for the session token and the user information, and asks the
// host for the data of a micro-app's resources. Keeps no state between calls.
//
// Each operation builds its own requests and answers a buffering stream that never fails: a
// failure is logged ("<operation>:::: Error ", its cause and its message) and shows as a
// fallback value.
class BusService final : public EventBusService {
  public:
    BusService() = default;

    foundation::rx::Observable<std::string> sendAppsUpdate() override;
    foundation::rx::Observable<std::string> getToken() override;
    foundation::rx::Observable<BootInformation> applicationBootInformation(
        const std::vector<std::string>& profileFields,
        const std::vector<Resources>& resources) override;

    // The user's values of `profileFields`, in that order, from the "getUserInfo" answer;
    // missing attributes are left out.
    foundation::rx::Observable<foundation::record::TextMap> getProfileInformation(
        const std::vector<std::string>& profileFields);
    // The data that the host answers, during the publish, on the topic of each resource to load.
    foundation::rx::Observable<foundation::record::TextMap> getDataResources(
        const std::vector<Resources>& resources);
};

}  // namespace tarvo::appmanagement
