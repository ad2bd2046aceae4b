#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appmanagement/catalogue/core/boundary/exit/AppsTransformationService.hpp"
#include "appmanagement/store/configuration/DateMultiplatform.hpp"
#include "foundation/record/TextMap.hpp"

namespace tarvo::appmanagement {

// The catalogue's JSON writer and reader. Records travel in their own compact JSON form; the
// launch configuration, the store page, the profile-information text and the yes/no and
// micro-front answers are built by hand with fixed spacing. Every value inserted into a
// hand-built text is JSON-escaped, so ordinary values come out byte-identical and no value
// can break the text. Holds nothing but its clock.
class JsonDeserializerService final : public AppsTransformationService {
  public:
    // Over the system clock.
    JsonDeserializerService();
    explicit JsonDeserializerService(std::shared_ptr<const platform::Clock> clock);

    std::int64_t getDate() const override;
    Configuration getConfigurationFail(const std::string& message) const override;
    BootInformation getBootInformation(bool validate, const std::string& info,
                                       const std::string& idOpen) const override;
    std::string configurationToJson(const Configuration& configuration,
                                    bool shortForm) const override;
    Configuration jsonToConfiguration(const std::string& json) const override;
    std::string topBarToJson(const TopBar& topBar) const override;
    TopBar jsonToTopBar(const std::string& json) const override;
    std::string tabBarToJson(const TabBar& tabBar) const override;
    TabBar jsonToTabBar(const std::string& json) const override;
    std::string profileInformationToJson(const ProfileInformation& profile) const override;
    ProfileInformation jsonToProfileInformation(const std::string& json) const override;
    std::string resourcesListToJson(const std::vector<Resources>& resources) const override;
    std::vector<Resources> jsonToResourcesList(const std::string& json) const override;
    std::string exposedFunctionalitiesListToJson(
        const std::vector<ExposedFunctionalities>& list) const override;
    std::vector<ExposedFunctionalities> jsonToExposedFunctionalitiesList(
        const std::string& json) const override;
    std::string bootInformationToJson(const BootInformation& bootInformation) const override;
    BootInformation jsonToBootInformation(const std::string& json) const override;
    std::string basicConfigurationToJson(const BasicConfiguration& details) const override;
    BasicConfiguration jsonToBasicConfiguration(const std::string& json) const override;
    std::string appListToJson(const std::vector<App>& apps) const override;
    std::string stringListToJson(const std::vector<std::string>& list) const override;
    std::vector<std::string> jsonToStringList(const std::string& json) const override;
    std::string booleanToJson(bool value) const override;
    std::string responseBooleanToJson(const ResponseBoolean& response) const override;
    std::string recordToJson(const RecordMA& record) const override;
    std::string recordListToJson(const std::vector<RecordMA>& records) const override;
    RecordMA jsonToRecordMAr(const std::string& json) const override;
    User jsonToUser(const std::string& json) const override;

  private:
    // The map as an object of texts, in insertion order; "{}" when empty.
    static std::string mapToJson(const foundation::record::TextMap& map);

    DateMultiplatform date_;
};

}  // namespace tarvo::appmanagement
