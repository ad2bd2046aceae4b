/*
 * Serves sign-in, account, device, profile, metadata and PIN requests out of a user directory held
 * in memory. addTo copies the configured users and token lifetime into one shared Directory, which
 * the registered handlers keep alive between them. Two local lambdas wrap the plain serving
 * functions: one checks the gateway key, the other the bearer token, and both lock the directory
 * before the function touches it. The token route has to be called first, since the access token
 * it stores is what later bearer requests are looked up by, until the revoke route erases it.
 */
#include "IdentityRoutes.hpp"

#include <map>
#include <memory>
#include <mutex>

#include "MockJson.hpp"

namespace tarvo::mockbackend {

namespace {

using Captures = std::vector<std::string>;

// The users, the live tokens and the stored metadata, shared by every route of one mock.
struct Directory {
    // Locked by the handlers that addTo registers, not by the functions below. Those run with it
    // already held, so locking it again inside one of them would deadlock.
    std::mutex mutex;
    // Keyed by login name. Entries are added or changed but not erased, so a name stored with a
    // token still has its user here.
    std::map<std::string, IdentityRoutes::User> users;
    std::map<std::string, std::string> accessTokens;   // access token -> user name
    std::map<std::string, std::string> refreshTokens;  // refresh token -> user name
    std::map<std::string, std::map<std::string, std::string>> metadata;  // identity id -> entries
    std::chrono::seconds lifetime{3600};
    // One counter for tokens, devices and metadata entries alike, so the numbers within one kind
    // can have gaps: a token may get 1, a device 2 and the next token 3.
    long long issued = 0;
};

// The identity id is derived from the login name instead of being stored: "demo.user" gives
// "id-demo.user". userOfIdentity finds the way back by applying this to each user, so a change of
// the scheme needs no second edit there.
std::string identityIdOf(const std::string& username) {
    return "id-" + username;
}

Answer error(int status, const std::string& code, const std::string& error,
             const std::string& description) {
    return Answer::json(status, IdentityRoutes::errorRecord(code, error, description));
}

// The one answer for a bearer header that is absent, has another scheme or names an unknown token;
// callers do not tell these cases apart.
Answer revoked() {
    return error(401, "NotAuthorizedException", "invalid_token", "Access Token has been revoked");
}

// The user name of the request's live bearer token; empty when there is none.
std::string bearerUser(Directory& d, const RecordedRequest& request) {
    // An absent header becomes an empty string, which then fails the prefix test like any other
    // scheme.
    const auto header = request.header("Authorization").value_or("");
    // rfind with position 0 can match only at the start, so this is a prefix test. It is
    // case-sensitive and includes the space, seven characters in all, which is why the token
    // begins at index 7 below.
    if (header.rfind("Bearer ", 0) != 0) return {};
    // A token counts as live while it is in this map. The expiry written inside it is not compared
    // with the clock here.
    const auto found = d.accessTokens.find(header.substr(7));
    return found == d.accessTokens.end() ? std::string() : found->second;
}

// Stores a new access and refresh token for the user and answers with both. The caller must have
// established that the user exists, as nothing is checked here.
Answer issueToken(Directory& d, const std::string& username) {
    const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    const auto n = std::to_string(++d.issued);
    // The access token carries times in whole seconds, so two logins of one user within a second
    // would give equal text. The appended number keeps them apart: the first issue ends in
    // ".signature1", the next in ".signature2".
    const auto access = IdentityRoutes::accessToken(username, now + d.lifetime.count()) + n;
    const auto refresh = "refresh-" + username + "-" + n;
    d.accessTokens[access] = username;
    d.refreshTokens[refresh] = username;
    return Answer::json(200, R"({"access_token":)" + jsonQuoted(access) + R"(,"expires_in":)" +
                                 std::to_string(d.lifetime.count()) + R"(,"id_token":)" +
                                 jsonQuoted("id-token-" + n) + R"(,"refresh_token":)" +
                                 jsonQuoted(refresh) + R"(,"token_type":"Bearer"})");
}

Answer token(Directory& d, const RecordedRequest& request) {
    // Only this grant type is told apart; a request with any other value is handled as a password
    // grant.
    if (stringValue(request.body, "grant_type") == "refresh_token") {
        const auto found = d.refreshTokens.find(stringValue(request.body, "refresh_token"));
        if (found == d.refreshTokens.end()) {
            return error(400, "NotAuthorizedException", "invalid_grant",
                         "Refresh Token has been revoked");
        }
        // The refresh token used stays in the map, so it can be presented again, and each use adds
        // a new pair of tokens.
        return issueToken(d, found->second);
    }
    const auto username = stringValue(request.body, "username");
    const auto user = d.users.find(username);
    if (user == d.users.end()) {
        return error(400, "UserNotFoundException", "invalid_grant",
                     "UserNotFoundException: User does not exist.");
    }
    if (user->second.password != stringValue(request.body, "password")) {
        return error(400, "NotAuthorizedException", "invalid_grant",
                     "NotAuthorizedException: Incorrect username or password.");
    }
    return issueToken(d, username);
}

Answer userInfo(Directory& d, const RecordedRequest& request) {
    const auto username = bearerUser(d, request);
    if (username.empty()) return revoked();
    // The object is left without its closing brace so that a further field can be appended; the
    // brace is added in the return. The "username" field carries the identity id, while the login
    // name shows up in "sub" and the e-mail address.
    std::string body = R"({"sub":)" + jsonQuoted("sub-" + username) +
                       R"(,"phone_number":"+525512345678","username":)" +
                       jsonQuoted(identityIdOf(username)) +
                       R"(,"tarvo-profile.person.name":"Demo","tarvo-profile.telecom.Email":)" +
                       jsonQuoted(username + "@example.test");
    // Compares the whole query string, so the extra field is added only when this is the sole
    // parameter.
    if (request.query == "type=complete") {
        body += R"(,"tarvo-profile.identifiers.CURP":"XEXX010101HNEXXXA4")";
    }
    return Answer::json(200, body + "}");
}

Answer changePassword(Directory& d, const RecordedRequest& request) {
    const auto username = bearerUser(d, request);
    if (username.empty()) return revoked();
    // The index operator finds an existing entry here, because tokens are issued only to users in
    // the directory. The reference lets the new password be written in place.
    auto& user = d.users[username];
    if (user.password != stringValue(request.body, "previousPassword")) {
        return error(400, "NotAuthorizedException", "invalid_request",
                     "NotAuthorizedException: Incorrect username or password.");
    }
    user.password = stringValue(request.body, "newPassword");
    return Answer::json(200, "{ }");
}

Answer confirmForgotPassword(Directory& d, const RecordedRequest& request) {
    const auto username = stringValue(request.body, "username");
    // Checked before the index operator is used below, which would otherwise create a user for an
    // unknown name. An unknown user is therefore reported even when the code is wrong too.
    if (!d.users.count(username)) {
        return error(400, "UserNotFoundException", "invalid_request",
                     "UserNotFoundException: Username/client id combination not found.");
    }
    if (stringValue(request.body, "confirmationCode") != "123456") {
        return error(400, "CodeMismatchException", "invalid_request",
                     "CodeMismatchException: Invalid verification code provided, please try "
                     "again.");
    }
    d.users[username].password = stringValue(request.body, "password");
    return Answer::json(200, "{ }");
}

// The medium and masked destination are fixed; only the name is taken from the request, and it is
// not looked up in the directory.
Answer delivery(const std::string& username) {
    return Answer::json(200,
                        R"({"deliveryMedium":"SMS","destination":"+52******7890","username":)" +
                            jsonQuoted(username) + "}");
}

// Handles both sign-up and its confirmation, told apart by a non-empty confirmation code. A new
// name is stored with or without a code, an existing name without a code is refused, and an
// existing name with a code is answered with the name while its password stays as it was.
Answer createUser(Directory& d, const RecordedRequest& request) {
    const auto username = stringValue(request.body, "username");
    const bool exists = d.users.count(username) > 0;
    const bool confirming = !stringValue(request.body, "confirmationCode").empty();
    if (exists && !confirming) {
        return error(400, "UsernameExistsException", "invalid_request", "User already exists");
    }
    if (!exists) d.users[username] = {username, stringValue(request.body, "password"), ""};
    return Answer::json(200, R"({"userName":)" + jsonQuoted(username) + "}");
}

Answer createDevice(Directory& d, const RecordedRequest& request) {
    const auto n = std::to_string(++d.issued);
    const auto sivlanId = stringValue(request.body, "sivlanId");
    const auto type = stringValue(request.body, "type");
    // A plain text search, so the flag must be written exactly like this: a space after the colon
    // makes the device inactive in the answer.
    const bool active = request.body.find(R"("active":true)") != std::string::npos;
    return Answer::json(200, R"({"lid":)" + jsonQuoted(n) + R"(,"model":)" +
                                 jsonQuoted(stringValue(request.body, "model")) + R"(,"sivlanId":)" +
                                 jsonQuoted(sivlanId) + R"(,"deviceTypeKey":)" + jsonQuoted(type) +
                                 R"(,"deviceTypeValue":)" + jsonQuoted(type) +
                                 R"(,"registrationDate":"2024-01-01T00:00:00Z","isActive":)" +
                                 (active ? "true" : "false") + R"(,"transactionId":)" +
                                 jsonQuoted("tx-" + n) + R"(,"id":)" + jsonQuoted("device-" + n) +
                                 R"(,"idSivlan":)" + jsonQuoted(sivlanId) + R"(,"deviceTypeId":"1"})");
}

// Echoes the profile sent, filling in the identity id only where the body has it as null in
// exactly this spelling. For username "demo.user" the null becomes "id-demo.user"; a body that
// already has an id comes back unchanged.
Answer profile(const RecordedRequest& request) {
    std::string body = request.body;
    const std::string absent = R"("sivlanId":null)";
    const auto at = body.find(absent);
    if (at != std::string::npos) {
        body.replace(at, absent.size(),
                     R"("sivlanId":)" + jsonQuoted(identityIdOf(stringValue(body, "username"))));
    }
    return Answer::json(200, body);
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Query strings write a space as a plus sign. The decoder for path segments in MockBackend
        // leaves a plus as it is, so the two are not interchangeable.
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Returns the decoded value of the first parameter with that name. An absent parameter and one
// without a value both give an empty string.
std::string queryValue(const std::string& query, const std::string& name) {
    std::size_t start = 0;
    while (start <= query.size()) {
        auto end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        // The query is cut at "&" before anything is decoded, so an encoded "%26" stays inside its
        // value. In "sivlanId=id-demo.user&key=a" the first pair ends at 21 and the next starts at
        // 22.
        const auto pair = query.substr(start, end - start);
        const auto equals = pair.find('=');
        if (pair.substr(0, equals) == name) {
            return equals == std::string::npos ? "" : percentDecoded(pair.substr(equals + 1));
        }
        start = end + 1;
    }
    return {};
}

Answer addMetadata(Directory& d, const RecordedRequest& request) {
    const auto username = stringValue(request.body, "username");
    const auto key = stringValue(request.body, "key");
    const auto value = stringValue(request.body, "value");
    // Creates the inner map on first use and overwrites the value of a key that is already there.
    // The body's "username" is the map key that queryMetadata later looks up as "sivlanId", so
    // both requests must send the same text.
    d.metadata[username][key] = value;
    const auto n = std::to_string(++d.issued);
    return Answer::json(200, R"({"key":)" + jsonQuoted(key) + R"(,"value":)" + jsonQuoted(value) +
                                 R"(,"isActive":true,"transactionId":)" + jsonQuoted("tx-" + n) +
                                 R"(,"idSivlan":)" + jsonQuoted(username) + R"(,"sivlanId":)" +
                                 jsonQuoted(username) + R"(,"id":)" + jsonQuoted("metadata-" + n) + "}");
}

Answer queryMetadata(Directory& d, const RecordedRequest& request) {
    const auto sivlanId = queryValue(request.query, "sivlanId");
    const auto key = queryValue(request.query, "key");
    std::string entries;
    // An unknown id gets an empty map from the index operator and so an empty list, not an error.
    // Entries come out sorted by key, as the map keeps them.
    for (const auto& [k, v] : d.metadata[sivlanId]) {
        // An empty key means no filter, and the entries of the identity are all listed.
        if (!key.empty() && k != key) continue;
        if (!entries.empty()) entries += ",";
        entries += R"({"key":)" + jsonQuoted(k) + R"(,"value":)" + jsonQuoted(v) + "}";
    }
    return Answer::json(200,
                        R"({"sivlanId":)" + jsonQuoted(sivlanId) + R"(,"metadata":[)" + entries + "]}");
}

// Scans the users, since they are keyed by login name and not by identity id. The pointer refers
// into the map and is used while the directory is still locked; it is null when no user matches.
IdentityRoutes::User* userOfIdentity(Directory& d, const std::string& sivlanId) {
    for (auto& [name, user] : d.users) {
        if (identityIdOf(name) == sivlanId) return &user;
    }
    return nullptr;
}

Answer createNip(Directory& d, const RecordedRequest& request) {
    // The field called "username" is matched as an identity id here, so "id-demo.user" finds the
    // user and "demo.user" does not.
    auto* user = userOfIdentity(d, stringValue(request.body, "username"));
    if (!user) return Answer::json(200, R"({"message":"unknown user"})");
    user->pin = stringValue(request.body, "value");
    return Answer::json(200, "{ }");
}

Answer validateNip(Directory& d, const RecordedRequest& request) {
    auto* user = userOfIdentity(d, stringValue(request.body, "sivlanId"));
    // A user made by createUser has an empty PIN until createNip sets one. The emptiness test
    // keeps an empty "nip" from matching that.
    const bool valid = user && !user->pin.empty() && user->pin == stringValue(request.body, "nip");
    return Answer::json(200, valid ? R"({"success":true})" : R"({"success":false})");
}

}  // namespace

std::string IdentityRoutes::errorRecord(const std::string& code, const std::string& error,
                                        const std::string& description) {
    return R"({"code":)" + jsonQuoted(code) + R"(,"error":)" + jsonQuoted(error) + R"(,"description":)" +
           jsonQuoted(description) + "}";
}

// Builds three dot-separated parts in the shape of a JWT, with a fixed word in the place of the
// signature. The login time is set 3600 seconds before the expiry: an exp of 10000 gives an
// auth_time of 6400.
std::string IdentityRoutes::accessToken(const std::string& username, long long exp) {
    const std::string header = base64Url(R"({"alg":"none","typ":"JWT"})");
    const std::string payload =
        base64Url(R"({"auth_time":)" + std::to_string(exp - 3600) + R"(,"exp":)" +
                  std::to_string(exp) + R"(,"username":)" + jsonQuoted(username) + "}");
    return header + "." + payload + ".signature";
}

void IdentityRoutes::addTo(MockBackend& backend) const {
    auto directory = std::make_shared<Directory>();
    // Copied by name, so of two configured users with the same name the later one stays. Changes
    // to this object after addTo do not reach the registered routes.
    for (const auto& user : users) directory->users[user.username] = user;
    directory->lifetime = tokenLifetime;

    // Identity routes check the gateway key; gateway routes need a live bearer token.
    const auto identity = [&backend, directory, key = apiKey, stage = "/" + identityStage](
                              const char* method, const std::string& path,
                              Answer (*serve)(Directory&, const RecordedRequest&)) {
        // The stage goes in front of the path, for example "/dev" and "/changePassword" give
        // "/dev/changePassword". The handler holds its own copies of the directory pointer and the
        // key, so it may outlive this call and this object.
        backend.route(method, stage + path,
                      [directory, key, serve](const RecordedRequest& r, const Captures&) {
                          // An empty configured key turns the check off. Otherwise an absent
                          // header reads as empty and is refused like a wrong key, before the
                          // directory is locked.
                          if (!key.empty() && r.header("x-api-key").value_or("") != key) {
                              return Answer::json(403, R"({"message":"Forbidden"})");
                          }
                          // Held until the answer is built, because handlers run on several server
                          // threads. MockBackend has released its own mutex by the time it calls a
                          // handler, so the two locks do not nest.
                          std::lock_guard lock(directory->mutex);
                          return serve(*directory, r);
                      });
    };
    const auto gateway = [&backend, directory, stage = "/" + gatewayStage](
                             const char* method, const std::string& path,
                             Answer (*serve)(Directory&, const RecordedRequest&)) {
        backend.route(method, stage + path,
                      [directory, serve](const RecordedRequest& r, const Captures&) {
                          std::lock_guard lock(directory->mutex);
                          // Checked under the same lock as the serving function, so the token
                          // cannot be revoked between the check and the work.
                          if (bearerUser(*directory, r).empty()) return revoked();
                          return serve(*directory, r);
                      });
    };

    identity("POST", "/tarvoID/oauth2/token", token);
    identity("GET", "/tarvoID/oauth2/userinfo", userInfo);
    identity("POST", "/tarvoID/oauth2/revoke", [](Directory& d, const RecordedRequest& r) {
        const auto header = r.header("Authorization").value_or("");
        if (bearerUser(d, r).empty()) return revoked();
        // bearerUser has just accepted this header, so it starts with "Bearer " and the rest is a
        // key of the map. Only the access token goes; the refresh token issued with it remains in
        // its own map.
        d.accessTokens.erase(header.substr(7));
        return Answer::json(200, "{ }");
    });
    identity("POST", "/changePassword", changePassword);
    identity("POST", "/confirmForgotPassword", confirmForgotPassword);
    // The serving parameter is a plain function pointer, so lambdas passed here must capture
    // nothing; what they need comes through their parameters.
    identity("POST", "/forgotPassword", [](Directory&, const RecordedRequest& r) {
        return delivery(stringValue(r.body, "username"));
    });
    identity("POST", "/resendConfirmationCode", [](Directory&, const RecordedRequest&) {
        return Answer::json(
            200,
            R"({"attributeName":"phone_number","deliveryMedium":"SMS","destination":"+52******7890"})");
    });
    identity("POST", "/createUser", createUser);
    identity("POST", "/event/device", createDevice);
    identity("POST", "/profile", [](Directory&, const RecordedRequest& r) { return profile(r); });

    // Metadata writes of the sign-up flows go without a token.
    backend.route("POST", "/" + gatewayStage + "/metadata",
                  [directory](const RecordedRequest& r, const Captures&) {
                      // This route is registered on the backend directly, without either wrapper,
                      // so it has to take the lock itself.
                      std::lock_guard lock(directory->mutex);
                      return addMetadata(*directory, r);
                  });
    gateway("GET", "/metadata", queryMetadata);
    gateway("POST", "/nip", createNip);
    gateway("POST", "/nip/validate", validateNip);
}

}  // namespace tarvo::mockbackend
