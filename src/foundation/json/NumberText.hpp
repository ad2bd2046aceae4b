#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::foundation::json {

// Number texts as records print them and as JSON carries them.

// The shortest decimal text that reads back to the same value, always with a digit after the
// point ("4.5", "1.0", "0.0", "-0.0"); from ten million up and, zero aside, below 0.001 in
// exponent form with a capital E ("1.0E7", "1.5E-4"). "NaN", "Infinity", "-Infinity".
void appendFloat(std::string& out, float value);
void appendDouble(std::string& out, double value);
std::string floatText(float value);

// An optional sign followed by decimal digits, within range; nothing else.
std::optional<std::int64_t> parseInt64(std::string_view text);
std::optional<std::int32_t> parseInt32(std::string_view text);
// A decimal number (an optional sign, digits, point, exponent; also inf and nan), the whole
// text and nothing else.
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

}  // namespace tarvo::foundation::json
