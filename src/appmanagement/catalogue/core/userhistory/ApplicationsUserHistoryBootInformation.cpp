#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"
#include "appmanagement/catalogue/core/userhistory/MissingOperation.hpp"

namespace tarvo::appmanagement {

foundation::rx::Single<BootInformation> ApplicationsUserHistory::applicationBootInformation(
    const std::vector<std::string>&, const std::vector<Resources>&, const std::string&) {
    return missingSingle<BootInformation>("applicationBootInformation");
}

foundation::rx::Single<BootInformation> ApplicationsUserHistory::getBootInformation(
    const std::string&, const std::string&) {
    return missingSingle<BootInformation>("getBootInformation");
}

}  // namespace tarvo::appmanagement
