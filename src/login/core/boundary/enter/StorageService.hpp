#pragma once

#include <string>

#include "foundation/rx/Single.hpp"

namespace tarvo::login {

// Small texts kept by id in the encrypted state store, through the calling thread's bus. Both
// operations exchange with the store during the call and return a settled stream; a thread
// whose bus does not serve the secure-state topics makes them throw.
class StorageService {
  public:
    virtual ~StorageService() = default;

    // Whether the store accepted the write.
    virtual foundation::rx::Single<bool> setState(const std::string& idState,
                                                  const std::string& state) = 0;
    // The stored text, the empty text when nothing is stored under the id.
    virtual foundation::rx::Single<std::string> getState(const std::string& idState) = 0;
};

}  // namespace tarvo::login
