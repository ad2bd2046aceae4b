#pragma once

#include <memory>
#include <string>

#include "foundation/rx/Single.hpp"
#include "login/core/boundary/exit/LoginUserStoryService.hpp"

namespace tarvo::login {

// The per-request face of the identity use cases: builds a fresh graph of identity services,
// turns a topic's parameter text into the use case's arguments and its result into the answer
// text. A parameter text that cannot be read throws the reader's failure from the method.
class LoginService {
  public:
    template <class T>
    using Single = foundation::rx::Single<T>;

    // Builds the use case over new port implementations (the token manager is the shared one).
    LoginService();
    // Serves the methods with the given use case.
    explicit LoginService(std::shared_ptr<LoginUserStoryService> loginUserStory);

    Single<std::string> login(const std::string& parameters);
    Single<std::string> getUserInfo();
    Single<std::string> getToken(const std::string& parameters);
    Single<std::string> changePassword(const std::string& parameters);
    Single<std::string> forgotPassword(const std::string& parameters);
    Single<std::string> confirmForgotPassword(const std::string& parameters);
    Single<std::string> createUser(const std::string& parameters);
    Single<std::string> logout(const std::string& parameters);
    Single<std::string> createDevice(const std::string& parameters);
    Single<std::string> createProfile(const std::string& parameters);
    Single<std::string> addMetadataToProfile(const std::string& parameters);
    Single<std::string> queryMetadataFromProfile(const std::string& parameters);
    Single<std::string> sendVerificationCode(const std::string& parameters);
    Single<std::string> removeToken();
    Single<std::string> createNIP(const std::string& parameters);
    Single<std::string> validateNIP(const std::string& parameters);
    Single<std::string> getUserInfoComplete();
    Single<std::string> getProfile();
    Single<std::string> generateOTPT(const std::string& parameters);
    Single<std::string> validateOTPT(const std::string& parameters);

  private:
    LoginUserStoryService& loginUserStory() const { return *loginUserStory_; }

    std::shared_ptr<LoginUserStoryService> loginUserStory_;
};

}  // namespace tarvo::login
