#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "foundation/record/Operations.hpp"

namespace tarvo::foundation::record {

// A named field serializer with no keys of its own that hands a nullable member to the
// serializer of one record type, Target: a value is written as Target's JSON object and read
// as a new Target under the enclosing read's mode, failing exactly as that read fails. No value
// is written as JSON null, and JSON null reads as no value, so null never reaches Target's
// serializer. It serves members typed by an interface whose one implementation is Target.
template <class Target>
struct DelegatingSerializer {
    std::string_view descriptorName;

    template <class T>
    void read(json::JsonReader& reader, Mode mode, T& out) const {
        static_assert(std::is_same_v<T, std::shared_ptr<Target>>,
                      "the member must be a shared_ptr of the target record");
        if (reader.readNull()) {
            out.reset();
            return;
        }
        auto value = std::make_shared<Target>();
        readValue(reader, mode, *value);
        out = std::move(value);
    }

    template <class T>
    void write(json::JsonWriter& writer, const T& value) const {
        static_assert(std::is_same_v<T, std::shared_ptr<Target>>,
                      "the member must be a shared_ptr of the target record");
        if (value) {
            writeValue(writer, *value);
        } else {
            writer.null();
        }
    }
};

}  // namespace tarvo::foundation::record
