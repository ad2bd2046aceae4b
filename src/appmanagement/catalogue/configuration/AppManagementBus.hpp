#pragma once

#include <memory>
#include <string>

#include "appmanagement/catalogue/configuration/AppManagement.hpp"
#include "appmanagement/catalogue/configuration/CatalogueEnvironment.hpp"
#include "appmanagement/catalogue/configuration/CatalogueTopic.hpp"
#include "appmanagement/catalogue/periphery/service/JsonDeserializerService.hpp"
#include "bus/core/domain/RequestMessage.hpp"
#include "bus/core/domain/ResponseMessage.hpp"

namespace tarvo::appmanagement {

// The catalogue's endpoint on the bus: builds the facade over the open database and serves
// the 28 catalogue topics on the calling thread's bus. Every handler reads its request, calls
// the facade and answers exactly one ResponseMessage; no failure leaves a handler.
//
// Own it through a std::shared_ptr: the subscriptions keep the adapter, and through it the
// whole catalogue, alive for the rest of the thread; nothing unsubscribes them.
class AppManagementBus : public std::enable_shared_from_this<AppManagementBus> {
  public:
    explicit AppManagementBus(CatalogueEnvironment environment);
    AppManagementBus(const AppManagementBus&) = delete;
    AppManagementBus& operator=(const AppManagementBus&) = delete;

    // Creates the facade over `database`, then registers the topics. Call once, on the
    // thread whose bus is to serve them (the main thread). A failure of the facade's
    // creation propagates and registers nothing.
    void initAppManagementBus(std::shared_ptr<Database> database);

    const std::shared_ptr<AppManagement>& appManagement() const { return appManagement_; }
    void setAppManagement(std::shared_ptr<AppManagement> facade) {
        appManagement_ = std::move(facade);
    }
    const JsonDeserializerService& jsonDeserializerService() const {
        return jsonDeserializerService_;
    }
    // The fixed organization whose lists "GET_APPS_CACHE" fetches.
    const std::string& organization() const { return organization_; }

  private:
    using Single = foundation::rx::Single<bus::ResponseMessage>;
    using Request = bus::RequestMessage;

    // The facade, or the failure that it has not been created.
    AppManagement& facade() const;

    // Lists.
    Single getApplications(const Request& request);
    Single isAppsUpdate(const Request& request);
    Single getAllApplications(const Request& request);
    Single getApplicationsString(const Request& request);
    Single getAppsCache(const Request& request);
    // Opening, closing and installation.
    Single openApplication(const Request& request);
    Single openMicrofront(const Request& request);
    Single installApplication(const Request& request);
    Single getBasicConfiguration(const Request& request);
    Single closeApplication(const Request& request);
    Single setIdOpenApplication(const Request& request);
    // Boot information.
    Single bootInformation(const Request& request);
    Single sendBootInformation(const Request& request);
    // Validations.
    Single validateFunctionalAccess(const Request& request);
    Single getApplicationsWithExposedFunctionalities(const Request& request);
    Single validateExposedFunctionalities(const Request& request);
    Single validateApplicationRelated(const Request& request);
    Single validateResources(const Request& request);
    // State.
    Single setState(const Request& request);
    Single getState(const Request& request);
    Single setStateEncrypted(const Request& request);
    Single getStateEncrypted(const Request& request);
    // Favourites and recents.
    Single addFavorites(const Request& request);
    Single removeFavorites(const Request& request);
    Single getFavorites(const Request& request);
    Single addRecent(const Request& request);
    Single removeRecent(const Request& request);
    Single getRecent(const Request& request);

    // A command topic in the common shape: `call` runs the facade operation on the request;
    // `onSuccess`, when given, runs before a true status is answered.
    Single command(
        const Request& request, const CatalogueTopic& topic,
        const std::function<foundation::rx::Single<ResponseBoolean>(const RequestBus&)>& call,
        std::function<void()> onSuccess = {});
    // A favourite or recent command: the record is read before the first line.
    Single recordCommand(
        const Request& request, const std::string& topicName,
        foundation::rx::Single<ResponseBoolean> (AppManagement::*operation)(const RecordMA&));
    Single recordList(const Request& request, const std::string& topicName,
                      foundation::rx::Single<std::vector<RecordMA>> (AppManagement::*operation)(
                          const std::string&, const std::string&, std::int32_t));
    // The list topics that may fetch the user's or the organization's default list.
    Single applicationList(const Request& request, const std::string& topicName, bool useCache,
                           bool announce);
    // A list's answer text, printed; shared with the list, never copied.
    foundation::SharedText listAnswer(const ApplicationList& list) const;
    // Asks for the list's refresh ("IS_APPS_UPDATE") after the list's answer is delivered.
    void refreshAfterAnswer(const std::string& topicName, const RequestBus& parameters) const;
    Single stateWrite(const Request& request, const std::string& topicName, bool secure);
    Single stateRead(const Request& request, const std::string& topicName, bool secure);

    std::string organization_;
    CatalogueEnvironment environment_;
    std::shared_ptr<AppManagement> appManagement_;
    JsonDeserializerService jsonDeserializerService_;
};

}  // namespace tarvo::appmanagement
