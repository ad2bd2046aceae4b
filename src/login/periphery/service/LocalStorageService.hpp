#pragma once

#include "login/core/boundary/enter/StorageService.hpp"

namespace tarvo::login {

// The login use cases' small texts in the catalogue's encrypted state store, through the
// secure-state topics of the calling thread's bus. Stateless.
class LocalStorageService final : public StorageService {
  public:
    // False, not a failure, when the store refuses the write. Throws the bus's failure when
    // nobody serves "SET_STATE_ENCRYPTED".
    foundation::rx::Single<bool> setState(const std::string& idState,
                                          const std::string& state) override;
    // Throws the bus's failure when nobody serves "GET_STATE_ENCRYPTED", the store's failure
    // when it answers without a result, and the reader's when the result is not a state.
    foundation::rx::Single<std::string> getState(const std::string& idState) override;
};

}  // namespace tarvo::login
