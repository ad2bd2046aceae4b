/*
 * Turns a container's raw lookups into checked reads by key. Required reads reject an absent or
 * null key, then go through the optional reads, which check the kind before fetching the value.
 * Failures leave as a DecodingError with its kind, the key and a message.
 */
#include "nubrik/decoding/Decoder.hpp"

#include "nubrik/decoding/DecodingError.hpp"

namespace nubrik {

namespace {

using Kind = DecodingError::Kind;

[[noreturn]] void fail(Kind kind, std::string_view key, std::string_view what) {
    std::string message;
    if (kind == Kind::KeyMissing) {
        message.append("No value for key \"").append(key).append("\"");
    } else {
        message.append("Expected ").append(what).append(" for key \"").append(key).append("\"");
        if (kind == Kind::ValueNull) message.append(", found null");
    }
    throw DecodingError(kind, std::string(key), message);
}

// Whether a present, non-null value of `key` has the wanted kind; fails when it has another.
bool present(const KeyedContainer& container, std::string_view key, ValueKind wanted,
             std::string_view what) {
    const ValueKind kind = container.kindOf(key);
    if (kind == ValueKind::Absent || kind == ValueKind::Null) return false;
    // A text under "age" read as an integer throws: Expected an integer for key "age".
    if (kind != wanted) fail(Kind::TypeMismatch, key, what);
    return true;
}

void requirePresent(const KeyedContainer& container, std::string_view key, std::string_view what) {
    switch (container.kindOf(key)) {
        // No break is needed, since fail never returns.
        case ValueKind::Absent: fail(Kind::KeyMissing, key, what);
        case ValueKind::Null: fail(Kind::ValueNull, key, what);
        default: break;
    }
}

constexpr std::string_view kInteger = "an integer";
constexpr std::string_view kText = "a text";

}  // namespace

KeyedContainer::~KeyedContainer() = default;
Decoder::~Decoder() = default;

std::int64_t KeyedContainer::integer(std::string_view key) const {
    requirePresent(*this, key, kInteger);
    // The optional holds a value here: absent and null have already thrown, and a wrong kind
    // throws inside integerIfPresent.
    return *integerIfPresent(key);
}

std::string KeyedContainer::text(std::string_view key) const {
    requirePresent(*this, key, kText);
    return *textIfPresent(key);
}

std::optional<std::int64_t> KeyedContainer::integerIfPresent(std::string_view key) const {
    if (!present(*this, key, ValueKind::Integer, kInteger)) return std::nullopt;
    return integerAt(key);
}

std::optional<std::string> KeyedContainer::textIfPresent(std::string_view key) const {
    // Must come before textAt, which may take the key's presence for granted, as the JSON
    // container's does.
    if (!present(*this, key, ValueKind::Text, kText)) return std::nullopt;
    return textAt(key);
}

}  // namespace nubrik
