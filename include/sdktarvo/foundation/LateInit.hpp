#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "sdktarvo/foundation/Failure.hpp"

namespace tarvo::foundation {

// A property set after construction (or never). Reading it before it is set fails with
// "lateinit property NAME has not been initialized", naming the property. The name is a
// constant of the source, so log lines show the whole message.
template <class T>
class LateInit {
public:
    explicit LateInit(LiteralWords name) : name_(name.text()) {}

    const T& get() const {
        if (!value_) {
            std::string message =
                "lateinit property " + std::string(name_) + " has not been initialized";
            throw Failure("UninitializedPropertyAccessException", message, std::nullopt, message);
        }
        return *value_;
    }
    void set(T value) { value_ = std::move(value); }
    bool isInitialized() const { return value_.has_value(); }

private:
    std::string_view name_;
    std::optional<T> value_;
};

}  // namespace tarvo::foundation
