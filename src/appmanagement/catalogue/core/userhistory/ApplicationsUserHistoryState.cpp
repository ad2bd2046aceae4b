#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"

namespace tarvo::appmanagement {

namespace {

// A secure value that stands for "nothing stored".
constexpr const char* kSecureDefaultValue = "myValueDefault";

}  // namespace

// The store is called when the operation is, so the stream already holds its value and a
// publisher reads the answer as soon as its publish returns.

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::setState(
    const std::string& idState, const std::string& state) {
    return Single<ResponseBoolean>::just(
        setResponseBoolean(appsRepositoryService_->insertState(idState, state), ""));
}

foundation::rx::Single<std::string> ApplicationsUserHistory::getState(const std::string& idState) {
    return Single<std::string>::just(appsRepositoryService_->getState(idState));
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::deleteState(
    const std::string& idState) {
    return Single<ResponseBoolean>::just(
        setResponseBoolean(appsRepositoryService_->deleteState(idState), ""));
}

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::setStateEncrypted(
    const std::string& idState, const std::string& state) {
    const bool stored = appsRepositoryEncryptedService_->setStateEncrypted(idState, state);
    return Single<ResponseBoolean>::just(setResponseBoolean(
        stored, stored ? "" : "Ocurrió un error al guardar el dato incriptado."));
}

foundation::rx::Single<std::string> ApplicationsUserHistory::getStateEncrypted(
    const std::string& idState) {
    std::string value = appsRepositoryEncryptedService_->getStateEncrypted(idState);
    if (value == kSecureDefaultValue) value.clear();
    return Single<std::string>::just(std::move(value));
}

}  // namespace tarvo::appmanagement
