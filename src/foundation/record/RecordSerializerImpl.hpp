#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/json/JsonReader.hpp"
#include "foundation/record/Record.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"

// The definitions behind the exported serializer and companion of a record. A record's .cpp
// includes this after its field table and instantiates both templates for the record, so the
// host gets the record mechanism's reading and writing through a self-contained header.

namespace tarvo::foundation {

namespace record_serializer_detail {

template <class T>
std::string kindOf() {
    if constexpr (std::is_same_v<T, std::string>) {
        return "String";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "Boolean";
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return "Int";
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return "Long";
    } else if constexpr (std::is_same_v<T, float>) {
        return "Float";
    } else if constexpr (std::is_same_v<T, double>) {
        return "Double";
    } else if constexpr (std::is_same_v<T, TextMap>) {
        return "Map";
    } else if constexpr (record::detail::IsVector<T>::value) {
        return "List";
    } else {
        static_assert(record::detail::kAlwaysFalse<T>, "no serial kind for this field type");
    }
}

// A field read and written by a named field serializer goes as a JSON string whatever its
// value: its descriptor is of the string kind, under the serializer's name.
template <class F>
constexpr bool kNamedSerializer = requires(F field) {
    field.rules.descriptorName;
};

template <class F>
std::string elementKind() {
    if constexpr (kNamedSerializer<F>) {
        return "String";
    } else {
        return kindOf<typename F::Type>();
    }
}

template <class F>
SerialDescriptor childDescriptor(const F& field) {
    if constexpr (kNamedSerializer<F>) {
        return {std::string(field.rules.descriptorName), {}};
    } else {
        return {kindOf<typename F::Type>(), {}};
    }
}

template <class R>
SerialDescriptor describe() {
    constexpr auto declaration = R::fields();
    SerialDescriptor descriptor{std::string(declaration.serialName), {}};
    std::apply(
        [&](const auto&... field) {
            (descriptor.elements.push_back({std::string(field.jsonKey),
                                            elementKind<std::decay_t<decltype(field)>>(),
                                            field.presence == record::Presence::Optional}),
             ...);
        },
        declaration.list);
    return descriptor;
}

}  // namespace record_serializer_detail

template <class R>
const SerialDescriptor& RecordSerializer<R>::descriptor() const {
    static const SerialDescriptor descriptor = record_serializer_detail::describe<R>();
    return descriptor;
}

template <class R>
std::vector<SerialDescriptor> RecordSerializer<R>::childSerializers() const {
    std::vector<SerialDescriptor> children;
    std::apply(
        [&](const auto&... field) {
            (children.push_back(record_serializer_detail::childDescriptor(field)), ...);
        },
        R::fields().list);
    return children;
}

template <class R>
R RecordSerializer<R>::read(std::string_view json, JsonReadMode mode) const {
    json::JsonReader reader(json);
    R value;
    record::detail::readRecord(
        reader, mode == JsonReadMode::Lenient ? record::Mode::Lenient : record::Mode::Strict,
        value);
    reader.expectEnd();
    return value;
}

template <class R>
std::string RecordSerializer<R>::write(const R& value) const {
    std::string out;
    json::JsonWriter writer(out);
    record::detail::writeRecord(writer, value);
    return out;
}

template <class R>
const RecordCompanion<R>& RecordCompanion<R>::companion() {
    static const RecordCompanion companion;
    return companion;
}

template <class R>
const RecordSerializer<R>& RecordCompanion<R>::serializer() const {
    static const RecordSerializer<R> serializer;
    return serializer;
}

}  // namespace tarvo::foundation
