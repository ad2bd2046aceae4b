#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "foundation/record/Operations.hpp"

namespace tarvo::foundation::record {

// A named field serializer with no keys of its own that hands the value to the serializer of
// one record type, Target: the field is written as Target's JSON object and read as a new
// Target under the enclosing read's mode, failing exactly as that read fails. It serves fields
// typed by an interface whose one implementation is Target.
//
// The field is a nullable holder (std::shared_ptr or std::optional) of Target or of a base of
// Target, or Target itself. A holder without a value is written as JSON null, and JSON null
// reads as no value; null never reaches Target's serializer.
template <class Target>
struct DelegatingSerializer {
    std::string_view descriptorName;

    template <class T>
    void read(json::JsonReader& reader, Mode mode, T& out) const {
        if constexpr (isShared<T>()) {
            if (reader.readNull()) {
                out.reset();
                return;
            }
            auto value = std::make_shared<Target>();
            readValue(reader, mode, *value);
            out = std::move(value);
        } else if constexpr (isOptional<T>()) {
            if (reader.readNull()) {
                out.reset();
                return;
            }
            Target value{};
            readValue(reader, mode, value);
            out = std::move(value);
        } else {
            static_assert(std::is_same_v<T, Target>, "the field must hold the target record");
            readValue(reader, mode, out);
        }
    }

    template <class T>
    void write(json::JsonWriter& writer, const T& value) const {
        if constexpr (isShared<T>() || isOptional<T>()) {
            if (!value) {
                writer.null();
                return;
            }
            writeValue(writer, static_cast<const Target&>(*value));
        } else {
            writeValue(writer, static_cast<const Target&>(value));
        }
    }

  private:
    template <class T>
    static constexpr bool isShared() {
        if constexpr (requires { typename T::element_type; }) {
            return std::is_same_v<T, std::shared_ptr<typename T::element_type>> &&
                   std::is_base_of_v<typename T::element_type, Target>;
        } else {
            return false;
        }
    }
    template <class T>
    static constexpr bool isOptional() {
        return std::is_same_v<T, std::optional<Target>>;
    }
};

}  // namespace tarvo::foundation::record
