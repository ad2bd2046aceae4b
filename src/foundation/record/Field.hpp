#pragma once

#include <cstddef>
#include <string_view>
#include <tuple>

#include "foundation/record/Operations.hpp"

namespace tarvo::foundation::record {

enum class Presence {
    Required,    // a read fails without its key
    Optional,    // an absent key leaves the member's default
    StoredOnly,  // part of equality, hash and text, never in JSON
};

// A field's JSON rules: how its value is read and written. A rule is any object with
//   template <class T> void read(json::JsonReader&, Mode, T&) const;
//   template <class T> void write(json::JsonWriter&, const T&) const;
// OwnRules uses the rules of the member's type; named field serializers and special reading
// rules are other such objects, attached to a field with Field::with.
struct OwnRules {
    template <class T>
    void read(json::JsonReader& reader, Mode mode, T& out) const {
        readValue(reader, mode, out);
    }
    template <class T>
    void write(json::JsonWriter& writer, const T& value) const {
        writeValue(writer, value);
    }
};

// One field of a record: its name (text form), its JSON key, the member, its presence and its
// JSON rules.
template <class R, class T, class Rules = OwnRules>
struct Field {
    using Record = R;
    using Type = T;

    std::string_view name;
    std::string_view jsonKey;
    T R::*member;
    Presence presence;
    Rules rules{};

    // The same field under another JSON key ("access_token" for accessToken).
    constexpr Field key(std::string_view newKey) const {
        Field copy = *this;
        copy.jsonKey = newKey;
        return copy;
    }
    // The same field read and written by other rules (a named field serializer).
    template <class Other>
    constexpr Field<R, T, Other> with(Other other) const {
        return {name, jsonKey, member, presence, other};
    }
    constexpr bool inJson() const { return presence != Presence::StoredOnly; }
};

template <class R, class T>
constexpr Field<R, T> required(std::string_view name, T R::*member) {
    return {name, name, member, Presence::Required};
}
template <class R, class T>
constexpr Field<R, T> optional(std::string_view name, T R::*member) {
    return {name, name, member, Presence::Optional};
}
template <class R, class T>
constexpr Field<R, T> stored(std::string_view name, T R::*member) {
    return {name, {}, member, Presence::StoredOnly};
}

// A record's declaration: its qualified serial name and its fields in declaration order.
template <class... F>
struct Declaration {
    std::string_view serialName;
    std::tuple<F...> list;

    static constexpr std::size_t size = sizeof...(F);

    // The class name that starts the text form: the serial name after its last dot.
    constexpr std::string_view simpleName() const {
        const auto dot = serialName.rfind('.');
        return dot == std::string_view::npos ? serialName : serialName.substr(dot + 1);
    }
};

template <class... F>
constexpr Declaration<F...> fields(std::string_view serialName, F... list) {
    return {serialName, {list...}};
}

}  // namespace tarvo::foundation::record
