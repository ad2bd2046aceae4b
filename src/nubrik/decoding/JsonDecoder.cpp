#include "nubrik/decoding/JsonDecoder.hpp"

#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "nubrik/decoding/DecodingError.hpp"

namespace nubrik {

namespace detail {

struct JsonValue {
    ValueKind kind = ValueKind::Other;
    std::int64_t integer = 0;
    std::string text;
};

// The top value's kind and, when it is an object, its own values.
struct JsonDocument {
    bool isObject = false;
    std::map<std::string, JsonValue, std::less<>> values;
};

}  // namespace detail

namespace {

using detail::JsonDocument;
using detail::JsonValue;

JsonValue valueOf(ValueKind kind, std::int64_t integer = 0, std::string text = {}) {
    JsonValue value;
    value.kind = kind;
    value.integer = integer;
    value.text = std::move(text);
    return value;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The whole number that a JSON number text stands for exactly, if it is one within 64 bits.
// Worked out on the decimal text, because a double loses both exactness and range
// (-9223372036854775809 and 1.0000000000000001 both round to whole doubles).
std::optional<std::int64_t> exactInteger(std::string_view number) {
    std::size_t i = 0;
    const bool negative = i < number.size() && number[i] == '-';
    if (negative) ++i;
    std::string digits;
    std::int64_t exponent = 0;
    for (; i < number.size() && isDigit(number[i]); ++i) digits += number[i];
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && isDigit(number[i]); ++i) {
            digits += number[i];
            --exponent;
        }
    }
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
        // Saturates far beyond any exponent that could still leave a 64-bit whole number.
        std::int64_t written = 0;
        for (; i < number.size() && isDigit(number[i]); ++i) {
            written = std::min<std::int64_t>(written * 10 + (number[i] - '0'), 1'000'000'000);
        }
        exponent += negativeExponent ? -written : written;
    }
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    digits.erase(0, first);
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (exponent < 0) return std::nullopt;  // a fraction digit other than zero is left
    if (static_cast<std::int64_t>(digits.size()) + exponent > 19) return std::nullopt;
    std::uint64_t magnitude = 0;  // at most 19 digits: below 10^19, within 64 bits
    for (char c : digits) magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    for (std::int64_t e = 0; e < exponent; ++e) magnitude *= 10;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
    if (!negative) return static_cast<std::int64_t>(magnitude);
    return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                 : -static_cast<std::int64_t>(magnitude);
}

// Builds the document from nlohmann's SAX events; values nested deeper than the top object's
// own are only counted.
class DocumentBuilder {
public:
    using json = nlohmann::json;

    explicit DocumentBuilder(JsonDocument& document) : document_(document) {}

    bool null() { return scalar(valueOf(ValueKind::Null)); }
    bool boolean(bool) { return scalar(valueOf(ValueKind::Other)); }
    bool number_integer(json::number_integer_t value) {
        return scalar(valueOf(ValueKind::Integer, value));
    }
    bool number_unsigned(json::number_unsigned_t value) {
        constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
        if (value > static_cast<json::number_unsigned_t>(kMax)) return scalar(valueOf(ValueKind::Other));
        return scalar(valueOf(ValueKind::Integer, static_cast<std::int64_t>(value)));
    }
    bool number_float(json::number_float_t, const json::string_t& written) {
        if (auto whole = exactInteger(written)) return scalar(valueOf(ValueKind::Integer, *whole));
        return scalar(valueOf(ValueKind::Other));
    }
    bool string(json::string_t& value) {
        return scalar(valueOf(ValueKind::Text, 0, std::move(value)));
    }
    bool binary(json::binary_t&) { return scalar(valueOf(ValueKind::Other)); }

    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(json::string_t& key) {
        if (depth_ == 1) key_ = std::move(key);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        errorPosition_ = position;
        return false;
    }
    std::optional<std::size_t> errorPosition() const { return errorPosition_; }

private:
    bool scalar(JsonValue value) {
        if (depth_ == 1) document_.values.insert_or_assign(key_, std::move(value));
        return true;
    }
    bool open(bool object) {
        if (depth_ == 0) document_.isObject = object;
        if (depth_ == 1) scalar(valueOf(ValueKind::Other));
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    JsonDocument& document_;
    std::size_t depth_ = 0;
    std::string key_;
    std::optional<std::size_t> errorPosition_;
};

DecodingError invalidAt(std::size_t offset) {
    return DecodingError(DecodingError::Kind::InvalidJson, "",
                         "Invalid JSON near byte " + std::to_string(offset));
}

class Container final : public KeyedContainer {
public:
    explicit Container(std::shared_ptr<const JsonDocument> document)
        : document_(std::move(document)) {}

    ValueKind kindOf(std::string_view key) const override {
        const auto* value = find(key);
        return value ? value->kind : ValueKind::Absent;
    }

protected:
    std::int64_t integerAt(std::string_view key) const override { return find(key)->integer; }
    std::string textAt(std::string_view key) const override { return find(key)->text; }

private:
    const JsonValue* find(std::string_view key) const {
        const auto it = document_->values.find(key);
        return it == document_->values.end() ? nullptr : &it->second;
    }

    std::shared_ptr<const JsonDocument> document_;
};

}  // namespace

JsonDecoder::JsonDecoder(std::string_view json) {
    // nlohmann's reader takes a NUL byte for the end of its input wherever a token may start,
    // so "123" and a NUL would read as 123. No JSON text holds a raw NUL (not even inside a
    // string), so reading stops there: the part before it is read for its own faults, and a
    // NUL after a whole value fails at the NUL.
    const std::size_t nul = json.find('\0');
    const std::string_view text = json.substr(0, nul);
    auto document = std::make_shared<JsonDocument>();
    DocumentBuilder builder(*document);
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception&) {
        parsed = false;
    }
    if (!parsed) {
        // nlohmann counts the bytes read up to the fault, the faulty one included.
        const std::size_t read = builder.errorPosition().value_or(1);
        throw invalidAt(read > 0 ? read - 1 : 0);
    }
    if (nul != std::string_view::npos) throw invalidAt(nul);
    document_ = std::move(document);
}

JsonDecoder::~JsonDecoder() = default;

std::unique_ptr<KeyedContainer> JsonDecoder::keyedContainer() const {
    if (!document_->isObject) {
        throw DecodingError(DecodingError::Kind::NotAnObject, "", "Expected a JSON object");
    }
    return std::make_unique<Container>(document_);
}

}  // namespace nubrik
