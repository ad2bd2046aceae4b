// The companion's JSON decoder and the consumer-data read: nothing but DecodingError escapes,
// and every value's kind agrees with nlohmann's own reading of the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "nubrik/decoding/DecodingError.hpp"
#include "nubrik/decoding/JsonDecoder.hpp"
#include "nubrik/otp/model/GetConsumerDataModel.hpp"

using namespace nubrik;

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

void compare(const KeyedContainer& object, const std::string& key, const nlohmann::json& value) {
    const ValueKind kind = object.kindOf(key);
    switch (value.type()) {
        case nlohmann::json::value_t::null: require(kind == ValueKind::Null); break;
        case nlohmann::json::value_t::string:
            require(kind == ValueKind::Text && object.text(key) == value.get<std::string>());
            break;
        case nlohmann::json::value_t::number_integer:
            require(kind == ValueKind::Integer && object.integer(key) == value.get<std::int64_t>());
            break;
        case nlohmann::json::value_t::number_unsigned:
            if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
                require(kind == ValueKind::Other);
            } else {
                require(kind == ValueKind::Integer &&
                        object.integer(key) == value.get<std::int64_t>());
            }
            break;
        case nlohmann::json::value_t::number_float: {
            // Our reading is exact on the decimal text, the double is that text's nearest
            // neighbour; a whole 64-bit number has a whole double of at most 2^63 nearest.
            const double number = value.get<double>();
            if (kind == ValueKind::Integer) {
                require(static_cast<double>(object.integer(key)) == number);
            } else {
                require(kind == ValueKind::Other);
            }
            if (number != std::trunc(number) || std::fabs(number) > 0x1p63) {
                require(kind == ValueKind::Other);
            }
            break;
        }
        default: require(kind == ValueKind::Other); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // nlohmann takes a NUL byte for the end of its input wherever a token may start, so it
    // accepts "123" and a NUL however long the text is. A NUL has no place in a JSON text, not
    // even inside a string, so a text holding one is malformed whatever nlohmann says.
    const bool wellFormed =
        input.find('\0') == std::string_view::npos && nlohmann::json::accept(input);
    std::optional<JsonDecoder> decoder;
    try {
        decoder.emplace(input);
    } catch (const DecodingError& error) {
        require(!wellFormed && error.kind() == DecodingError::Kind::InvalidJson);
        return 0;
    }
    require(wellFormed);

    const auto dom = nlohmann::json::parse(input);
    try {
        const auto object = decoder->keyedContainer();
        require(dom.is_object());
        for (const auto& [key, value] : dom.items()) compare(*object, key, value);
    } catch (const DecodingError& error) {
        require(!dom.is_object() && error.kind() == DecodingError::Kind::NotAnObject);
    }

    try {
        const GetConsumerDataModel model(*decoder);
        require(dom.contains("responseCode") && model.responseCode() == dom["responseCode"]);
    } catch (const DecodingError&) {
    }
    return 0;
}
