#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "appmanagement/catalogue/core/boundary/exit/UsersService.hpp"
#include "appmanagement/catalogue/periphery/service/ApplicationDispatcher.hpp"
#include "appmanagement/model/adapter/RequestApplication.hpp"
#include "platform/HttpClient.hpp"
#include "platform/SdkConfig.hpp"

namespace tarvo::appmanagement {

// The catalogue backend client: one HTTP request per operation, behind two API gateways
// (catalogue and configuration), each answer or failure turned into one value on the
// operation's stream (see UsersService).
//
// Path and query values are percent-encoded; the session token goes only into the
// "Auhtorization" header (the backend's spelling), never into a log line.
class SivlanService final : public UsersService {
  public:
    // `client` serves every request of the instance; `dispatcher` starts the tasks.
    SivlanService(std::shared_ptr<platform::HttpClient> client,
                  std::shared_ptr<const ApplicationDispatcher> dispatcher,
                  const platform::SdkConfig& config);

    foundation::rx::Observable<Configuration> getAppConfiguration(
        const std::string& idApp, const std::string& hash, const std::string& token) override;
    foundation::rx::Observable<DataConfigurationBase64> getConfiguration(
        const std::string& idApp, const std::string& hash) override;
    foundation::rx::Observable<BasicConfiguration> getBasicConfiguration(
        const std::string& idConfiguration) override;
    foundation::rx::Observable<ApplicationList> getAppsList(const std::string& userId,
                                                            const std::string& organizationId,
                                                            const std::string& token) override;
    foundation::rx::Observable<std::string> getAppsListString(const std::string& userId) override;
    foundation::rx::Observable<ResponseBoolean> installApplication(
        const std::string& userId, const std::string& idApp, const std::string& token) override;
    foundation::rx::Observable<std::vector<App>> getAllAppsList(const std::string& userId,
                                                                const std::string& organizationId,
                                                                const std::string& token) override;
    foundation::rx::Observable<std::vector<App>> getAllApplicationsListByOrganizationId(
        const std::string& organizationId) override;
    foundation::rx::Observable<ApplicationList> getDefaultAppsList(
        const std::string& organizationId) override;

  private:
    enum class Stream { Cold, Hot };

    // GET or POST with the gateway key, the token when given, and JSON as the accepted type.
    platform::HttpRequest request(std::string method, std::string url,
                                  const std::string* token) const;
    // The four list operations: POST `body` to the catalogue gateway at `path`, one of the
    // library's own paths, and read an array of apps
    // into a List (std::vector<App> or ApplicationList).
    template <class List>
    foundation::rx::Observable<List> appsList(const std::string& operation, Stream stream,
                                              std::string_view path, const RequestApplication& body,
                                              const std::string* token, bool logRequest);

    std::shared_ptr<platform::HttpClient> client_;
    std::shared_ptr<const ApplicationDispatcher> dispatcher_;
    platform::BackendEndpoint catalogue_;
    platform::BackendEndpoint configuration_;
    std::string apiKey_;
    std::string organizationId_;
    // The cached lists' answer read last (see readCachedList in the source); shared with the
    // requests in flight, which may end after this object.
    struct LastList;
    static ApplicationList readCachedList(LastList& last, const platform::HttpResponse& response);
    std::shared_ptr<LastList> lastList_;
};

}  // namespace tarvo::appmanagement
