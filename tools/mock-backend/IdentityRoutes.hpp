#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "MockBackend.hpp"

namespace tarvo::mockbackend {

// The identity gateway and the profile-metadata and PIN gateway, with a small in-memory user
// directory. Identity gateway, under /<identityStage>, every request needing "x-api-key" equal
// to `apiKey` when it is set (403 {"message":"Forbidden"} otherwise):
//   POST tarvoID/oauth2/token       password grant of a known user, or refresh grant: a token
//                                   whose access token is a JWT with auth_time, exp, username;
//   GET  tarvoID/oauth2/userinfo    the user info of a live bearer token ("sub", "phone_number",
//                                   "username", ...; ?type=complete adds the CURP);
//   POST tarvoID/oauth2/revoke      "{ }"; the bearer token is revoked;
//   POST changePassword, confirmForgotPassword   "{ }";
//   POST forgotPassword, resendConfirmationCode  the code's delivery details;
//   POST createUser                 the new user's name (signs the user up);
//   POST event/device               the registered device;
//   POST profile                    the profile with its identity id.
// Metadata and PIN gateway, under /<gatewayStage>, bearer token of a live token required:
//   POST metadata, GET metadata, POST nip ("{ }"), POST nip/validate ({"success":...}).
// Failures are answered with the backend's error record ({"code","error","description"}).
struct IdentityRoutes {
    struct User {
        std::string username;
        std::string password;
        std::string pin;
    };

    std::string identityStage = "dev";
    std::string gatewayStage = "dev";
    std::string apiKey;
    std::vector<User> users{{"demo.user", "Secreto123", "1234"}};
    std::chrono::seconds tokenLifetime{3600};

    void addTo(MockBackend& backend) const;

    // The gateway's own failure pages, which the identity client rewrites.
    static constexpr const char* kResourceNotFound =
        "<!DOCTYPE html><html><body><h1>Resource not found</h1></body></html>";
    static constexpr const char* kServiceUnavailable = "503 Service Temporarily Unavailable";
    static constexpr const char* kEndpointTimedOut = R"({"message": "Endpoint request timed out"})";

    // The backend's error record.
    static std::string errorRecord(const std::string& code, const std::string& error,
                                   const std::string& description);
    // An access token for `username` expiring at `exp` (seconds since 1970).
    static std::string accessToken(const std::string& username, long long exp);
};

}  // namespace tarvo::mockbackend
