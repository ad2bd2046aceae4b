#pragma once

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

}  // namespace tarvo::foundation::record
