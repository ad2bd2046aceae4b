/*
 * Reads and writes text entries through one service handle, opened at construction and used by
 * every later call. Exceptions from the store end here: a read answers an empty text silently, a
 * write prints the failure and answers false.
 */
#include "appmanagement/store/service/EncryptedService.hpp"

#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

EncryptedService::EncryptedService(std::string name, std::shared_ptr<Database> database,
                                   std::shared_ptr<platform::SecureKeyValueStore> keychain)
    : name_(std::move(name)),
      database_(std::move(database)),
      keychain_(std::move(keychain)),
      storage_(keychain_->open(name_)) {}

std::string EncryptedService::getString(const std::string& key) const {
    try {
        return storage_.get(key, "");
    } catch (...) {
        return {};
    }
}

bool EncryptedService::putString(const std::string& key, const std::string& value) {
    try {
        // The store's answer, not just its return: a write it could not persist is a failure.
        return storage_.put(key, value);
    } catch (...) {
        printFailure(foundation::Failure::fromCurrentException());
        return false;
    }
}

void EncryptedService::printFailure(const foundation::Failure& failure) {
    platform::printError("{}", failure.cause());
    platform::printError("{}", platform::messageOf(failure));
}

}  // namespace tarvo::appmanagement
