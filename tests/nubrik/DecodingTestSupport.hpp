#pragma once

#include <string>

#include "nubrik/decoding/DecodingError.hpp"

namespace nubrik::testing {

inline std::string kindName(DecodingError::Kind kind) {
    switch (kind) {
        case DecodingError::Kind::InvalidJson: return "InvalidJson";
        case DecodingError::Kind::NotAnObject: return "NotAnObject";
        case DecodingError::Kind::KeyMissing: return "KeyMissing";
        case DecodingError::Kind::ValueNull: return "ValueNull";
        case DecodingError::Kind::TypeMismatch: return "TypeMismatch";
    }
    return "?";
}

// Runs `read` and answers the DecodingError it throws as "<kind> <key>: <message>", or
// "no failure".
template <typename Read>
std::string failureOf(Read read) {
    try {
        read();
    } catch (const DecodingError& error) {
        return kindName(error.kind()) + " " + error.key() + ": " + error.what();
    }
    return "no failure";
}

// The same without the message: "<kind> <key>".
template <typename Read>
std::string kindAndKeyOf(Read read) {
    const std::string text = failureOf(read);
    return text.substr(0, text.find(':'));
}

}  // namespace nubrik::testing
