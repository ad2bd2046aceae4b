#include "foundation/json/JsonEscape.hpp"

#include <array>

namespace tarvo::foundation::json {

namespace {

// For each byte: 0 = copy unchanged, otherwise the letter after the backslash ('u' for \u00xx).
constexpr std::array<char, 256> kEscapes = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[c] = 'u';
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}();

}  // namespace

void appendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const char escape = kEscapes[byte];
        if (escape == 0) continue;
        out.append(text.data() + runStart, i - runStart);
        runStart = i + 1;
        out.push_back('\\');
        out.push_back(escape);
        if (escape == 'u') {
            out.append("00");
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        }
    }
    out.append(text.data() + runStart, text.size() - runStart);
}

void appendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    appendEscaped(out, text);
    out.push_back('"');
}

std::size_t escapedSize(std::string_view text) {
    std::size_t size = text.size();
    for (const char c : text) {
        const char escape = kEscapes[static_cast<unsigned char>(c)];
        if (escape != 0) size += escape == 'u' ? 5 : 1;
    }
    return size;
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

std::string jsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    appendJsonString(out, text);
    return out;
}

}  // namespace tarvo::foundation::json
