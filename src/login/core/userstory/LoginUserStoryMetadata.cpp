/*
 * Runs four operations on the signed-in user's account, two on metadata entries and two on PIN
 * records. Each one takes a fresh token, resolves the identity id from it, passes the input
 * through the validation service, and calls the authentication service with that same token. The
 * PIN pair shares one template, while the metadata pair builds its chains inline because the id
 * also becomes part of the key.
 */
#include "login/core/userstory/LoginUserStory.hpp"

namespace tarvo::login {

namespace {

// The chain shared by the two PIN operations: the identity id replaces whatever user the
// record carried, then the record is checked and sent with the token.
template <class Record, class Result, class Validate, class Send>
foundation::rx::Single<Result> pinChain(
    foundation::rx::Single<TokenData> token,
    std::function<foundation::rx::Single<std::string>(const TokenData&)> identityId,
    const Record& record, Validate validate, Send send) {
    using foundation::rx::Single;
    // The callbacks capture by value and are not mutable, so a shared pointer gives them one
    // writable record. The caller's record stays untouched and need not outlive this call.
    auto carried = std::make_shared<Record>(record);
    return token.flatMap([carried, identityId, validate, send](const TokenData& fresh) {
        return identityId(fresh).flatMap(
            [carried, validate, send, fresh](const std::string& id) -> Single<Result> {
                // The id must be set before validate runs, so that the check covers the name that
                // is sent.
                carried->userName = id;
                // What is sent is the record validate delivers, not the carried one.
                return validate(*carried).flatMap(
                    [send, fresh](const Record& valid) { return send(valid, fresh); });
            });
    });
}

}  // namespace

LoginUserStory::Single<MetadataDataResponse> LoginUserStory::addMetadataToProfile(
    const std::string& key, const std::string& value) {
    // Captured by the callbacks, this keeps the story alive until the chain lets go of them; the
    // story must already be owned by a shared_ptr.
    auto self = shared_from_this();
    return held(
        freshToken(ExpiryLine::Silent, nullptr).flatMap([self, key, value](const TokenData& token) {
            return self->identityId(token).flatMap(
                [self, key, value, token](const std::string& id) {
                    // The id is joined to the key with no separator: id "u1" and key "color" give
                    // "u1color".
                    return self->validateAuthenticationDataService()
                        .validateMetadata(id, id + key, value)
                        .flatMap([self, token](const MetadataData& entry) {
                            return self->authenticateService().addMetadataToProfile(
                                entry.username.value_or(""), entry.key, entry.value, token);
                        });
                });
        }));
}

LoginUserStory::Single<std::string> LoginUserStory::queryMetadataFromProfile(const Text& key) {
    auto self = shared_from_this();
    return held(
        freshToken(ExpiryLine::Silent, nullptr).flatMap([self, key](const TokenData& token) {
            return self->identityId(token).flatMap([self, key, token](const std::string& id) {
                // An absent key stays absent and does not turn into the bare id, so the validation
                // can tell the two cases apart.
                const Text prefixed = key ? Text(id + *key) : std::nullopt;
                return self->validateAuthenticationDataService()
                    .validateMetadataQuery(id, prefixed)
                    .flatMap([self, token](const MetadataQueryData& query) {
                        return self->authenticateService().queryMetadataFromProfile(
                            query.sivlanId.value_or(""), query.key, token);
                    });
            });
        }));
}

LoginUserStory::Single<NIPDataResponse> LoginUserStory::createNIP(const NIPData& nip) {
    auto self = shared_from_this();
    // Result appears in none of pinChain's parameters, so it cannot be deduced and must be spelled
    // out.
    return held(pinChain<NIPData, NIPDataResponse>(
        freshToken(ExpiryLine::Silent, nullptr),
        [self](const TokenData& token) { return self->identityId(token); }, nip,
        [self](const NIPData& record) {
            return self->validateAuthenticationDataService().validateCreateNIP(record);
        },
        [self](const NIPData& record, const TokenData& token) {
            return self->authenticateService().createNIP(record, token);
        }));
}

LoginUserStory::Single<ValidateNIPDataResponse> LoginUserStory::validateNIP(
    const ValidateNIPData& nip) {
    auto self = shared_from_this();
    return held(pinChain<ValidateNIPData, ValidateNIPDataResponse>(
        freshToken(ExpiryLine::Silent, nullptr),
        [self](const TokenData& token) { return self->identityId(token); }, nip,
        [self](const ValidateNIPData& record) {
            return self->validateAuthenticationDataService().validateValidateNIP(record);
        },
        [self](const ValidateNIPData& record, const TokenData& token) {
            return self->authenticateService().validateNIP(record, token);
        }));
}

}  // namespace tarvo::login
