/*
 * Turns numbers into text and back on top of std::to_chars and std::from_chars. Printing settles
 * NaN, the infinities and zero first, then hands each remaining value to one routine that
 * rearranges its scientific digits. Parsing drops a leading plus and accepts a text only when it
 * is consumed to its last character, answering with an empty optional instead of throwing. The
 * functions keep no state between calls.
 */
#include "foundation/json/NumberText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarvo::foundation::json {

namespace {

// Lays out the shortest digits of a finite, non-zero value the way records print numbers.
template <class T>
void appendShortest(std::string& out, T value) {
    // The longest shortest form of a double takes 24 characters (-1.7976931348623157e+308), so
    // to_chars cannot run out of room and its error code needs no check.
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    // A single shortest digit gives way to the closest two-digit decimal when that also reads
    // back to the value (1.4E-45 rather than 1.0E-45 for the smallest float).
    if (result.ptr - buffer < 2 || buffer[1] != '.') {
        char closer[64];
        const auto two = std::to_chars(closer, closer + sizeof closer, value,
                                       std::chars_format::scientific, 1);
        // back starts at zero and value is not zero here, so a failed read cannot match. A
        // negative value gets this attempt whatever its digit count, and the round trip keeps the
        // longer form: -1.25 gives -1.2, which differs.
        T back{};
        std::from_chars(closer, two.ptr, back);
        if (back == value) {
            std::copy(closer, two.ptr, buffer);
            result.ptr = buffer + (two.ptr - closer);
        }
    }
    std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // sci is "[-]d[.ddd]e[+-]xx": collect the digits and the decimal exponent.
    if (sci.front() == '-') {
        out.push_back('-');
        sci.remove_prefix(1);
    }
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.') digits.push_back(c);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // from_chars refuses a plus sign, so it is removed first: 1.25e+01 leaves the digits 125 and
    // the exponent 1.
    int exponent = 0;
    std::string_view exponentText = sci.substr(e + 1);
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // The bounds are cast to T so that the float nearest 0.001 meets its own bound and prints as
    // 0.001.
    const T magnitude = std::fabs(value);
    if (magnitude >= T(1e-3) && magnitude < T(1e7)) {
        if (exponent >= 0) {
            // 1234.5 has digits 12345 and exponent 3, so four digits go before the point; 100 has
            // the single digit 1 and exponent 2, so two zeros and ".0" complete it.
            const auto intDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out.append(digits);
                out.append(intDigits - digits.size(), '0');
                out.append(".0");
            } else {
                out.append(digits, 0, intDigits);
                out.push_back('.');
                out.append(digits, intDigits);
            }
        } else {
            out.append("0.");
            // For 0.0015 the digits are 15 and the exponent is -3, which puts two zeros after the
            // point.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out.append(digits);
        }
        return;
    }
    out.push_back(digits[0]);
    out.push_back('.');
    if (digits.size() > 1) {
        out.append(digits, 1);
    } else {
        out.push_back('0');
    }
    out.push_back('E');
    out.append(std::to_string(exponent));
}

template <class T>
void appendReal(std::string& out, T value) {
    if (std::isnan(value)) {
        out.append("NaN");
    } else if (std::isinf(value)) {
        out.append(value < 0 ? "-Infinity" : "Infinity");
    } else if (value == 0) {
        // -0.0 compares equal to 0, so only the sign bit tells the two apart.
        out.append(std::signbit(value) ? "-0.0" : "0.0");
    } else {
        appendShortest(out, value);
    }
}

// Drops one leading '+' (from_chars knows only '-'); false when no number can follow.
bool stripPlus(std::string_view& text) {
    if (text.empty()) return false;
    if (text.front() != '+') return true;
    text.remove_prefix(1);
    // A second sign is refused here, because from_chars would otherwise read "+-5" as -5.
    return !text.empty() && text.front() != '+' && text.front() != '-';
}

template <class T>
std::optional<T> parseInteger(std::string_view text) {
    if (!stripPlus(text)) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check turns away "12a"; the error check turns away "3000000000" for a 32-bit
    // integer.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class T>
std::optional<T> parseReal(std::string_view text) {
    if (!stripPlus(text)) return std::nullopt;
    T value{};
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Out-of-range texts saturate the way a decimal parse does instead of failing.
    if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
        const bool negative = text.front() == '-';
        const bool tiny = text.find("e-") != std::string_view::npos ||
                          text.find("E-") != std::string_view::npos;
        if (tiny) return negative ? -T(0) : T(0);
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    }
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void appendFloat(std::string& out, float value) { appendReal(out, value); }
void appendDouble(std::string& out, double value) { appendReal(out, value); }

std::string floatText(float value) {
    std::string out;
    appendFloat(out, value);
    return out;
}

std::optional<std::int64_t> parseInt64(std::string_view text) {
    return parseInteger<std::int64_t>(text);
}
std::optional<std::int32_t> parseInt32(std::string_view text) {
    return parseInteger<std::int32_t>(text);
}
std::optional<float> parseFloat(std::string_view text) { return parseReal<float>(text); }
std::optional<double> parseDouble(std::string_view text) { return parseReal<double>(text); }

}  // namespace tarvo::foundation::json
