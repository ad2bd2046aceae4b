/*
 * Serves the signed-in user's information through a cache in the storage service, and creates
 * profiles. The three getters go through one helper that looks in the cache first and asks the
 * backend on a miss. Creating a profile clears cached entries, so that later reads do not return
 * the text from before the change.
 */
#include "login/core/userstory/LoginUserStory.hpp"

namespace tarvo::login {

namespace {

// The two suffixes keep the short and the complete answers in separate entries; sharing one would
// let either be returned for the other.
constexpr char kUserInfo[] = "_UserInfo";
constexpr char kUserInfoComplete[] = "_UserInfoComplete";

}  // namespace

LoginUserStory::Single<std::string> LoginUserStory::cachedUserInfo(const std::string& suffix,
                                                                   bool complete) {
    auto self = shared_from_this();
    // The token is made fresh even when the answer then comes from the cache, and the cache is
    // keyed by the token's own user, never by anything the caller says.
    return freshToken(ExpiryLine::Printed, nullptr)
        .flatMap([self, suffix, complete](const TokenData& token) {
            return self->jwtService().getUsername(token).flatMap(
                [self, suffix, complete, token](const std::string& user) {
                    // User "ana" with the complete suffix gives "ana_UserInfoComplete".
                    const std::string entry = user + suffix;
                    return self->storageService().getState(entry).flatMap(
                        [self, entry, complete, token](const std::string& cached) {
                            // An empty text counts as a miss, so an empty answer from the backend
                            // is asked for again next time.
                            if (!cached.empty()) return Single<std::string>::just(cached);
                            return self->authenticateService()
                                .userInfo(token, complete)
                                .map([self, entry](const std::string& userInfo) {
                                    self->storageService().setState(entry, userInfo);
                                    return userInfo;
                                });
                        });
                });
        });
}

LoginUserStory::Single<std::string> LoginUserStory::getUserInfo() {
    return held(cachedUserInfo(kUserInfo, false));
}

LoginUserStory::Single<std::string> LoginUserStory::getUserInfoComplete() {
    return held(cachedUserInfo(kUserInfoComplete, true));
}

LoginUserStory::Single<ProfileData> LoginUserStory::getProfile() {
    auto self = shared_from_this();
    // Reads the same entry as getUserInfoComplete, so either call can fill the cache for the
    // other. The cache holds the raw text, which is parsed on each call.
    return held(
        cachedUserInfo(kUserInfoComplete, true).flatMap([self](const std::string& userInfo) {
            return self->jwtService().getProfileFromString(userInfo);
        }));
}

LoginUserStory::Single<ProfileData> LoginUserStory::createProfile(const ProfileData& profile) {
    auto self = shared_from_this();
    // The entries cleared are those of the user the caller named, not of the answered profile.
    const std::string user = profile.username.value_or("null");
    return held(validateAuthenticationDataService()
                    .validateProfile(profile)
                    .flatMap([self](const ProfileData& valid) {
                        return self->authenticateService().createProfile(valid);
                    })
                    .map([self, user](const ProfileData& stored) {
                        // Runs only once the backend has delivered the stored profile; a refused
                        // request leaves the cached entries in place.
                        self->clearUserInfo(user);
                        return stored;
                    }));
}

}  // namespace tarvo::login
