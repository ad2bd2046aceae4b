#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdknubrik/nubrik/Export.hpp"

namespace nubrik {

// What an object holds under a key.
enum class ValueKind { Absent, Null, Text, Integer, Other };

// Keyed access to one object. Keys match exactly: case counts, and nothing is trimmed or folded.
// Every failure is a DecodingError naming the key.
class NUBRIK_EXPORT KeyedContainer {
public:
    virtual ~KeyedContainer();

    virtual ValueKind kindOf(std::string_view key) const = 0;

    // Required reads: a missing key fails with KeyMissing, null with ValueNull, any other value
    // that is not of the asked type with TypeMismatch.
    std::int64_t integer(std::string_view key) const;
    std::string text(std::string_view key) const;

    // Optional reads: a missing key or null gives nothing; a value of another type fails with
    // TypeMismatch.
    std::optional<std::int64_t> integerIfPresent(std::string_view key) const;
    std::optional<std::string> textIfPresent(std::string_view key) const;

protected:
    KeyedContainer() = default;

    // The value under a key of which kindOf answered Integer, or Text.
    virtual std::int64_t integerAt(std::string_view key) const = 0;
    virtual std::string textAt(std::string_view key) const = 0;
};

// A source of records. Failures are DecodingError only.
class NUBRIK_EXPORT Decoder {
public:
    virtual ~Decoder();

    // The input as a keyed container; fails with NotAnObject when the input is not an object.
    // The container does not depend on the decoder staying alive.
    virtual std::unique_ptr<KeyedContainer> keyedContainer() const = 0;

protected:
    Decoder() = default;
};

}  // namespace nubrik
