#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"
#include "appmanagement/catalogue/core/userhistory/MissingOperation.hpp"

namespace tarvo::appmanagement {

foundation::rx::Single<Configuration> ApplicationsUserHistory::openApplication(
    const std::string&) {
    return missingSingle<Configuration>("openApplication");
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::openMicrofront(
    const std::string&) {
    return missingSingle<ResponseBoolean>("openMicrofront");
}

foundation::rx::Single<BasicConfiguration> ApplicationsUserHistory::getConfiguration(
    const std::string&) {
    return missingSingle<BasicConfiguration>("getConfiguration");
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::closeApplication(
    const std::string&) {
    return missingSingle<ResponseBoolean>("closeApplication");
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::setIdOpenApplication(
    const std::string&, const std::string&) {
    return missingSingle<ResponseBoolean>("setIdOpenApplication");
}

Configuration ApplicationsUserHistory::proccessConfiguration(const std::string&,
                                                             Configuration configuration,
                                                             const std::string& idOpen,
                                                             const std::string& url,
                                                             const std::string& idApp) {
    configuration.idOpen = idOpen;
    configuration.url = url;
    configuration.idApp = idApp;
    return configuration;
}

}  // namespace tarvo::appmanagement
