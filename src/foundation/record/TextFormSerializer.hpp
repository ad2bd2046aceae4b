#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/record/Operations.hpp"

namespace tarvo::foundation::record {

// A named field serializer: writes the value's text form as one JSON string and reads the
// value's own JSON form (object, array or boolean). A record or list written this way cannot
// be read back through it; a boolean can, since booleans also read from quoted text.
struct TextFormSerializer {
    std::string_view descriptorName;

    template <class T>
    void read(json::JsonReader& reader, Mode mode, T& out) const {
        readValue(reader, mode, out);
    }
    template <class T>
    void write(json::JsonWriter& writer, const T& value) const {
        if constexpr (requires { static_cast<bool>(value); *value; }) {
            if (!value) {  // a nullable field without a value stays a JSON null
                writer.null();
                return;
            }
        }
        std::string text;
        appendText(text, value);
        writer.string(text);
    }
};

// The same for a shared member that always holds an object: the value's JSON object is read
// into a new object, so JSON null (or any other kind) fails the read like a missing object.
struct PresentTextFormSerializer {
    std::string_view descriptorName;

    template <class T>
    void read(json::JsonReader& reader, Mode mode, std::shared_ptr<T>& out) const {
        auto value = std::make_shared<T>();
        readValue(reader, mode, *value);
        out = std::move(value);
    }
    template <class T>
    void write(json::JsonWriter& writer, const std::shared_ptr<T>& value) const {
        TextFormSerializer{descriptorName}.write(writer, value);
    }
};

}  // namespace tarvo::foundation::record
