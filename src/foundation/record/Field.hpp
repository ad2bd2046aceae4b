#pragma once

#include <array>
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

// One field of a record: its name (text form), its JSON key, the member, its presence, its
// JSON rules and whether the library writes its value whenever it keeps the record (a stamp of
// its own clock): lines of records it kept show such a field (madeKeys).
template <class R, class T, class Rules = OwnRules>
struct Field {
    using Record = R;
    using Type = T;

    std::string_view name;
    std::string_view jsonKey;
    T R::*member;
    Presence presence;
    Rules rules{};
    bool stamped = false;

    // The same field under another JSON key ("access_token" for accessToken).
    constexpr Field key(std::string_view newKey) const {
        Field copy = *this;
        copy.jsonKey = newKey;
        return copy;
    }
    // The same field read and written by other rules (a named field serializer).
    template <class Other>
    constexpr Field<R, T, Other> with(Other other) const {
        return {name, jsonKey, member, presence, other, stamped};
    }
    // The same field, its value written by the library whenever it keeps the record.
    constexpr Field stampedByLibrary() const {
        Field copy = *this;
        copy.stamped = true;
        return copy;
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

// The JSON keys of a record's fields stamped by the library, for the JSON of records it kept
// (text::json(text, made)).
template <class R>
constexpr auto madeKeys() {
    constexpr auto declaration = R::fields();
    constexpr std::size_t count = std::apply(
        [](const auto&... field) {
            return (std::size_t{0} + ... + (field.stamped && field.inJson() ? 1 : 0));
        },
        declaration.list);
    std::array<std::string_view, count> keys{};
    std::size_t next = 0;
    std::apply(
        [&](const auto&... field) {
            ((field.stamped && field.inJson() ? (void)(keys[next++] = field.jsonKey) : void()),
             ...);
        },
        declaration.list);
    return keys;
}

}  // namespace tarvo::foundation::record
