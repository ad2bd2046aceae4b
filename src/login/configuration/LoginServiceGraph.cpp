/*
 * Builds one use-case object per call from five newly made port implementations and the
 * process-wide token manager. The manager's pointer pairs an empty owner with the address of the
 * shared object, so it has no reference count and destroying the story leaves the manager in
 * place.
 */
#include "login/configuration/LoginServiceGraph.hpp"

#include "login/periphery/service/ExternalOTPService.hpp"
#include "login/periphery/service/JsonSchemaValidateAuthenticationDataService.hpp"
#include "login/periphery/service/LocalStorageService.hpp"
#include "login/periphery/service/SivlanAuthenticateService.hpp"
#include "login/periphery/service/SivlanJWTService.hpp"
#include "login/periphery/service/SivlanTokenManagementService.hpp"

namespace tarvo::login {

std::shared_ptr<LoginUserStory> newLoginUserStory() {
    auto validation = std::make_shared<JsonSchemaValidateAuthenticationDataService>();
    auto authentication = std::make_shared<SivlanAuthenticateService>();
    // The process-wide token manager is shared, never owned by a request.
    std::shared_ptr<TokenManagementService> tokens(std::shared_ptr<void>(),
                                                   &SivlanTokenManagementService::shared());
    auto jwt = std::make_shared<SivlanJWTService>();
    auto otp = std::make_shared<ExternalOTPService>();
    auto storage = std::make_shared<LocalStorageService>();
    // The story has to live in a shared_ptr: its operations call shared_from_this(), which throws
    // std::bad_weak_ptr on an object without such an owner.
    return std::make_shared<LoginUserStory>(std::move(validation), std::move(authentication),
                                            std::move(tokens), std::move(jwt), std::move(otp),
                                            std::move(storage));
}

}  // namespace tarvo::login
