/*
 * Turns text into JSON string literals and base64, and picks string values out of request bodies
 * by searching the text, without building a parsed tree. The route handlers use these to read a
 * request and assemble its answer. The functions work on their arguments alone and share no state.
 */
#include "MockJson.hpp"

namespace tarvo::mockbackend {

std::string jsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string stringValue(const std::string& json, const std::string& key) {
    const auto at = json.find("\"" + key + "\"");
    if (at == std::string::npos) return {};
    const auto colon = json.find(':', at);
    if (colon == std::string::npos) return {};
    const auto open = json.find_first_not_of(" \t\r\n", colon + 1);
    if (open == std::string::npos || json[open] != '"') return {};
    std::string value;
    // A backslash is skipped and the character after it kept, so an escaped quote does not end the
    // value.
    for (auto i = open + 1; i < json.size() && json[i] != '"'; ++i) {
        if (json[i] == '\\' && i + 1 < json.size()) ++i;
        value += json[i];
    }
    return value;
}

std::string base64(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = -6;
    for (unsigned char c : bytes) {
        value = (value << 8) + c;
        bits += 8;
        while (bits >= 0) {
            out += kAlphabet[(value >> bits) & 0x3F];
            bits -= 6;
        }
    }
    // One or two leftover bytes leave 2 or 4 bits unwritten, filled up here with zeros to six. For
    // "M" (77) the loop writes 77 >> 2 = 19, T, and leaves bits at -4; then (77 << 8) >> 4 has 16
    // in its low six bits, Q, and padding makes "TQ==".
    if (bits > -6) out += kAlphabet[((value << 8) >> (bits + 8)) & 0x3F];
    while (out.size() % 4) out += '=';
    return out;
}

std::string base64Url(std::string_view bytes) {
    std::string out = base64(bytes);
    while (!out.empty() && out.back() == '=') out.pop_back();
    for (char& c : out) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    return out;
}

}  // namespace tarvo::mockbackend
