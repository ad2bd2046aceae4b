/*
 * Forwards the catalogue's secure state to an EncryptedService opened under kServiceName. That
 * service already turns its own failures into an empty text or false, and the handlers here give
 * the same answers.
 */
#include "appmanagement/store/service/AppsRepositoryEncryptedServiceImpl.hpp"

namespace tarvo::appmanagement {

AppsRepositoryEncryptedServiceImpl::AppsRepositoryEncryptedServiceImpl(
    std::shared_ptr<Database> database, std::shared_ptr<platform::SecureKeyValueStore> keychain)
    : database_(database), storageEncrypted_(kServiceName, database, std::move(keychain)) {}

std::string AppsRepositoryEncryptedServiceImpl::getStateEncrypted(const std::string& id) {
    try {
        return storageEncrypted_.getString(id);
    } catch (...) {
        // The caller cannot tell a failed read from a stored empty text.
        return {};
    }
}

bool AppsRepositoryEncryptedServiceImpl::setStateEncrypted(const std::string& id,
                                                           const std::string& state) {
    try {
        return storageEncrypted_.putString(id, state);
    } catch (...) {
        EncryptedService::printFailure(foundation::Failure::fromCurrentException());
        return false;
    }
}

}  // namespace tarvo::appmanagement
