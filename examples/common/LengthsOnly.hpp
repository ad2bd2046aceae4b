// What an example's transcript shows of a session or of the signed-in user: every text as its
// length, so that the shape of the answer is there and none of its secrets or personal data
// (name, phone, e-mail). Hosts that print answers should do no less.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace examples {

// `value` with each string, at any depth, replaced by "<N characters>".
template <class Json>
Json lengthsOnly(const Json& value) {
    if (value.is_string()) {
        return "<" + std::to_string(value.template get<std::string>().size()) + " characters>";
    }
    if (!value.is_structured()) return value;
    Json masked = value;
    for (auto& item : masked.items()) item.value() = lengthsOnly(item.value());
    return masked;
}

}  // namespace examples
