#pragma once

#include <stdexcept>
#include <string>

#include "sdknubrik/nubrik/Export.hpp"

namespace nubrik {

// The one failure of decoding: what went wrong, the key it concerns (empty when it concerns the
// whole input) and a message for people.
class NUBRIK_EXPORT DecodingError : public std::runtime_error {
public:
    enum class Kind {
        InvalidJson,   // the input is not one well-formed JSON value
        NotAnObject,   // a keyed container was asked of something else than an object
        KeyMissing,    // a required key is not in the object
        ValueNull,     // a required key holds null
        TypeMismatch,  // a key holds a value that cannot be read as the asked type
    };

    DecodingError(Kind kind, std::string key, const std::string& message);

    Kind kind() const { return kind_; }
    const std::string& key() const { return key_; }

private:
    Kind kind_;
    std::string key_;
};

}  // namespace nubrik
