#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"
#include "appmanagement/catalogue/core/userhistory/MissingOperation.hpp"

namespace tarvo::appmanagement {

foundation::rx::Observable<std::vector<App>> ApplicationsUserHistory::getApplications(
    const std::string&, const std::string&, bool) {
    return missingSource<std::vector<App>>("getApplications");
}

foundation::rx::Observable<std::vector<App>> ApplicationsUserHistory::getDefaultApplications(
    const std::string&, bool) {
    return missingSource<std::vector<App>>("getDefaultApplications");
}

foundation::rx::Observable<std::vector<App>> ApplicationsUserHistory::getAllApplications(
    const std::string&, const std::string&) {
    return missingSource<std::vector<App>>("getAllApplications");
}

foundation::rx::Observable<std::vector<App>>
ApplicationsUserHistory::getAllApplicationsByOrganizationId(const std::string&) {
    return missingSource<std::vector<App>>("getAllApplicationsByOrganizationId");
}

foundation::rx::Observable<std::string> ApplicationsUserHistory::getApplicationsString(
    const std::string&) {
    return missingSource<std::string>("getApplicationsString");
}

}  // namespace tarvo::appmanagement
