#pragma once

#include <string>
#include <utility>

#include "foundation/Failure.hpp"
#include "foundation/text/LineText.hpp"

namespace tarvo::foundation {

// A failure the library makes: its message is the words with each value as it is, for the
// host that reads it; log lines show the words with each value in its shown form, so the
// failure's cause stays readable without showing what came from outside.
template <class... Args>
Failure madeFailure(std::string typeName, text::Format<std::type_identity_t<Args>...> words,
                    const Args&... args) {
    return Failure(std::move(typeName), text::plainText<Args...>(words, args...), std::nullopt,
                   text::shownText<Args...>(words, args...));
}

// The same with the failure that caused it.
template <class... Args>
Failure madeFailureCausedBy(std::string typeName, const Failure& cause,
                            text::Format<std::type_identity_t<Args>...> words, const Args&... args) {
    return Failure(std::move(typeName), text::plainText<Args...>(words, args...), cause,
                   text::shownText<Args...>(words, args...));
}

}  // namespace tarvo::foundation
