#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "appmanagement/model/core/domain/App.hpp"
#include "appmanagement/model/core/domain/BasicConfiguration.hpp"
#include "appmanagement/model/core/domain/BootInformation.hpp"
#include "appmanagement/model/core/domain/Configuration.hpp"
#include "appmanagement/model/core/domain/ExposedFunctionalities.hpp"
#include "appmanagement/model/core/domain/ProfileInformation.hpp"
#include "appmanagement/model/core/domain/RecordMA.hpp"
#include "appmanagement/model/core/domain/Resources.hpp"
#include "appmanagement/model/core/domain/ResponseBoolean.hpp"
#include "appmanagement/model/core/domain/TabBar.hpp"
#include "appmanagement/model/core/domain/TopBar.hpp"
#include "appmanagement/model/core/domain/User.hpp"

namespace tarvo::appmanagement {

// The catalogue's JSON conversions and its clock. Every operation is synchronous and keeps
// nothing; a reader throws the reader's Failure on text it cannot read, a writer does not fail
// on the catalogue's own records. Safe from any thread.
class AppsTransformationService {
  public:
    AppsTransformationService() = default;
    AppsTransformationService(const AppsTransformationService&) = delete;
    AppsTransformationService& operator=(const AppsTransformationService&) = delete;
    virtual ~AppsTransformationService() = default;

    // Milliseconds since 1970, whole seconds (a multiple of 1000).
    virtual std::int64_t getDate() const = 0;
    // The empty launch configuration carrying only `message`.
    virtual Configuration getConfigurationFail(const std::string& message) const = 0;
    // Boot information with empty maps and the three values given.
    virtual BootInformation getBootInformation(bool validate, const std::string& info,
                                               const std::string& idOpen) const = 0;

    // The launch configuration answered to the frames: the short form (token and open id) or
    // the full form.
    virtual std::string configurationToJson(const Configuration& configuration,
                                            bool shortForm) const = 0;
    virtual Configuration jsonToConfiguration(const std::string& json) const = 0;
    virtual std::string topBarToJson(const TopBar& topBar) const = 0;
    virtual TopBar jsonToTopBar(const std::string& json) const = 0;
    virtual std::string tabBarToJson(const TabBar& tabBar) const = 0;
    virtual TabBar jsonToTabBar(const std::string& json) const = 0;
    // The hand-built profile-information text; jsonToProfileInformation reads it back.
    virtual std::string profileInformationToJson(const ProfileInformation& profile) const = 0;
    virtual ProfileInformation jsonToProfileInformation(const std::string& json) const = 0;
    virtual std::string resourcesListToJson(const std::vector<Resources>& resources) const = 0;
    virtual std::vector<Resources> jsonToResourcesList(const std::string& json) const = 0;
    virtual std::string exposedFunctionalitiesListToJson(
        const std::vector<ExposedFunctionalities>& list) const = 0;
    virtual std::vector<ExposedFunctionalities> jsonToExposedFunctionalitiesList(
        const std::string& json) const = 0;
    virtual std::string bootInformationToJson(const BootInformation& bootInformation) const = 0;
    virtual BootInformation jsonToBootInformation(const std::string& json) const = 0;
    // The store-page answer: the message form or the full form.
    virtual std::string basicConfigurationToJson(const BasicConfiguration& details) const = 0;
    virtual BasicConfiguration jsonToBasicConfiguration(const std::string& json) const = 0;
    virtual std::string appListToJson(const std::vector<App>& apps) const = 0;
    virtual std::string stringListToJson(const std::vector<std::string>& list) const = 0;
    virtual std::vector<std::string> jsonToStringList(const std::string& json) const = 0;
    // The yes answer or the no answer.
    virtual std::string booleanToJson(bool value) const = 0;
    // The micro-front answer: status, url and data.
    virtual std::string responseBooleanToJson(const ResponseBoolean& response) const = 0;
    virtual std::string recordToJson(const RecordMA& record) const = 0;
    virtual std::string recordListToJson(const std::vector<RecordMA>& records) const = 0;
    virtual RecordMA jsonToRecordMAr(const std::string& json) const = 0;
    virtual User jsonToUser(const std::string& json) const = 0;
};

}  // namespace tarvo::appmanagement
