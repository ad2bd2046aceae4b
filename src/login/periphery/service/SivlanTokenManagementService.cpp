/*
 * Joins the token store, the token reader and the login module's clock behind one shared object.
 * Saving, fetching and removing pass straight to a temporary bus client, whose result or failure
 * comes back unchanged. The expiry check reads the time from the token first and then lets the
 * date service compare it.
 */
#include "login/periphery/service/SivlanTokenManagementService.hpp"

#include <string>

#include "login/periphery/service/LoginModule.hpp"
#include "login/periphery/service/SivlanDateUtilService.hpp"
#include "login/periphery/service/SivlanEventBusClientService.hpp"
#include "login/periphery/service/SivlanJWTService.hpp"

namespace tarvo::login {

// The instance is built on the first call, and the language makes that construction happen once
// even with concurrent callers.
SivlanTokenManagementService& SivlanTokenManagementService::shared() {
    static SivlanTokenManagementService instance;
    return instance;
}

bool SivlanTokenManagementService::saveToken(const TokenData& token) {
    return SivlanEventBusClientService().saveToken(token);
}

foundation::rx::Single<TokenData> SivlanTokenManagementService::getToken() {
    return SivlanEventBusClientService().getToken();
}

bool SivlanTokenManagementService::isTokenExpired(const TokenData& token) {
    const auto expiry = SivlanJWTService().getActTime(token);
    // The stream is already settled here, so it is inspected without subscribing. The failure has
    // to be ruled out before value() is dereferenced.
    if (const auto* failure = expiry.failure()) throw *failure;
    return tokenExpired(*expiry.value());
}

bool SivlanTokenManagementService::removeToken() {
    return SivlanEventBusClientService().removeToken();
}

// The date service takes the expiry as decimal text, so 1700000000 is passed as "1700000000".
bool SivlanTokenManagementService::tokenExpired(std::int32_t expiry) {
    return SivlanDateUtilService(LoginModule::clock()).isDateExpired(std::to_string(expiry));
}

}  // namespace tarvo::login
