/*
 * Runs sign-in, token retrieval, token removal and sign-out as chains over the ports. Sign-in
 * validates the input, exchanges it for a token, saves that token and then blanks the user's
 * cached info. Token retrieval and sign-out share one step that loads the stored token and
 * refreshes it if expired. The chains capture the story itself, because their later steps run
 * after the call has returned, and a failed step skips those that follow it.
 */
#include "login/core/userstory/LoginUserStory.hpp"

#include "platform/LogLine.hpp"

namespace tarvo::login {

using foundation::Failure;
using platform::printLine;

namespace {

// Becomes the message of the failure that login answers with when the store refuses the token.
constexpr char kTokenNotSaved[] = "Token can't not be saved";

}  // namespace

LoginUserStory::LoginUserStory(
    std::shared_ptr<ValidateAuthenticationDataService> validateAuthenticationDataService,
    std::shared_ptr<AuthenticateService> authenticateService,
    std::shared_ptr<TokenManagementService> tokenManagementService,
    std::shared_ptr<JWTService> jwtService, std::shared_ptr<OTPService> otpService,
    std::shared_ptr<StorageService> storageService)
    : validateAuthenticationDataService_(std::move(validateAuthenticationDataService)),
      authenticateService_(std::move(authenticateService)),
      tokenManagementService_(std::move(tokenManagementService)),
      jwtService_(std::move(jwtService)),
      otpService_(std::move(otpService)),
      storageService_(std::move(storageService)) {}

// With no stored token, getToken() fails and the refresh is never tried. `line` affects only the
// printing; both settings take the same path to the token.
LoginUserStory::Single<TokenData> LoginUserStory::freshToken(ExpiryLine line,
                                                             const Device& device) {
    auto self = shared_from_this();
    return tokenManagementService().getToken().flatMap(
        [self, line, device](const TokenData& token) -> Single<TokenData> {
            TokenManagementService& tokens = self->tokenManagementService();
            if (line == ExpiryLine::Printed) {
                printLine("tokenManagementService.isTokenExpired(it):{}",
                          tokens.isTokenExpired(token));
            }
            // A token still in date is returned as it is, without an HTTP request or a write to
            // the store.
            if (!tokens.isTokenExpired(token)) return Single<TokenData>::just(token);
            // The refreshed token is used even when the store refuses it.
            return self->authenticateService()
                .refreshToken(token, device)
                .map([self](const TokenData& refreshed) {
                    self->tokenManagementService().saveToken(refreshed);
                    return refreshed;
                });
        });
}

LoginUserStory::Single<std::string> LoginUserStory::identityId(const TokenData& token) {
    auto self = shared_from_this();
    // `true` asks for the complete user info, the form from which the identity id is read.
    return authenticateService().userInfo(token, true).flatMap([self](const std::string& userInfo) {
        return self->jwtService().getSivlanId(userInfo);
    });
}

// For the user "ana" the entries are "ana_UserInfo" and "ana_UserInfoComplete". The store is
// reached during each setState() call, so both writes have been attempted by the time this
// returns, even though their streams are dropped.
void LoginUserStory::clearUserInfo(const std::string& user) {
    storageService().setState(user + "_UserInfo", "");
    storageService().setState(user + "_UserInfoComplete", "");
}

LoginUserStory::Single<TokenData> LoginUserStory::keepToken(const TokenData& token,
                                                            const Device& device,
                                                            const std::string& refusal) {
    // saveToken() answers during the call, so the choice between passing the token on and revoking
    // it is made here without waiting.
    if (tokenManagementService().saveToken(token)) return Single<TokenData>::just(token);
    // A token nobody can find again is revoked; the revocation's outcome is not awaited.
    held(authenticateService().logout(token, device));
    // The failure is given at once, while the revocation may still be in flight. That is why the
    // revocation goes through held(): the caller may drop the story as soon as it sees this
    // failure, and the request still needs its port.
    return Single<TokenData>::error(Failure(refusal));
}

LoginUserStory::Single<TokenData> LoginUserStory::login(const std::string& username,
                                                        const std::string& password,
                                                        const Text& newPassword,
                                                        const Device& device) {
    auto self = shared_from_this();
    // held() subscribes to the finished chain, so the story outlives the caller's own pointer
    // until the chain settles.
    return held(validateAuthenticationDataService()
                    .validate(username, password, newPassword, device)
                    .flatMap([self](const LoginCredentialsNewPassword& credentials) {
                        // The request is built from the validated record, not from the raw
                        // arguments.
                        return self->authenticateService().login(
                            credentials.username, credentials.password, credentials.newPassword,
                            credentials.device);
                    })
                    .flatMap([self, device](const TokenData& token) {
                        // Saving comes before the cache is blanked, so a sign-in whose token is
                        // refused leaves the cached user info untouched.
                        return self->keepToken(token, device, kTokenNotSaved);
                    })
                    .flatMap([self](const TokenData& token) {
                        return self->jwtService().getUsername(token).map(
                            [self, token](const std::string& user) {
                                // The user name is a phone number or an e-mail address.
                                printLine("INFO_COMPLETE {}_UserInfoComplete", user);
                                // The entries are keyed by the user name, which is known only once
                                // the new token's payload has been read.
                                self->clearUserInfo(user);
                                return token;
                            });
                    }));
}

LoginUserStory::Single<std::string> LoginUserStory::getToken(const Device& device) {
    auto self = shared_from_this();
    return held(validateAuthenticationDataService()
                    .validateGetToken(device)
                    .flatMap([self, device](const Device&) {
                        // `device` travels on to the refresh request and goes unused when the
                        // stored token is still in date.
                        return self->freshToken(ExpiryLine::Printed, device);
                    })
                    .map([](const TokenData& token) { return token.accessToken; }));
}

LoginUserStory::Single<std::string> LoginUserStory::removeToken() {
    // The store is asked during the call, before a stream exists, so a thread whose bus lacks the
    // secure-state topics gets an exception here, not a failed stream. The backend is not
    // contacted; revoking the token is the work of logout().
    const bool removed = tokenManagementService().removeToken();
    return held(
        Single<std::string>::just(removed ? R"({"removed":true})" : R"({"removed":false})"));
}

LoginUserStory::Single<LogoutResponse> LoginUserStory::logout(const Device& device) {
    auto self = shared_from_this();
    return held(validateAuthenticationDataService()
                    .validateLogout(device)
                    .flatMap([self, device](const Device&) {
                        // Refreshing first means the backend is asked to revoke a current token. A
                        // failed refresh ends the sign-out here, with the stored token and cached
                        // info unchanged.
                        return self->freshToken(ExpiryLine::Silent, device);
                    })
                    .flatMap([self, device](const TokenData& token) {
                        return self->jwtService().getUsername(token).flatMap(
                            [self, token, device](const std::string& user) {
                                // Blanked before the request goes out, so the cached user info is
                                // gone even when the backend refuses the sign-out.
                                self->clearUserInfo(user);
                                return self->authenticateService().logout(token, device);
                            });
                    })
                    .map([self](const LogoutResponse& response) {
                        // The stored token is blanked only after the backend confirms. With
                        // `success` false it stays, and the response still reaches the caller as
                        // an ordinary answer; what removeToken() returns does not alter that
                        // response.
                        if (response.success) self->tokenManagementService().removeToken();
                        return response;
                    }));
}

}  // namespace tarvo::login
