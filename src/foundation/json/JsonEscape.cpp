/*
 * Escapes text for JSON strings with two byte-indexed tables built at compile time, the second
 * derived from the first so that sizes and output agree. One loop copies untouched runs and writes
 * the escapes between them; the other writers wrap it with quotes or a buffer of their own.
 */
#include "foundation/json/JsonEscape.hpp"

#include <array>

namespace tarvo::foundation::json {

namespace {

// For each byte: 0 = copy unchanged, otherwise the letter after the backslash ('u' for \u00xx).
constexpr std::array<char, 256> kEscapes = [] {
    std::array<char, 256> table{};
    // Fills all controls first; the short escapes below then overwrite their entries, so this
    // order matters.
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

// For each byte: how many bytes its escape adds (0, 1 for \x, 5 for \u00xx).
constexpr std::array<unsigned char, 256> kEscapeGrowth = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        if (kEscapes[c] != 0) table[c] = kEscapes[c] == 'u' ? 5 : 1;
    }
    return table;
}();

}  // namespace

void appendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed; without the cast a byte from 0x80 up could index before the
        // table.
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
    // Writes what follows the last escape, or the whole text if there was none.
    out.append(text.data() + runStart, text.size() - runStart);
}

void appendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    appendEscaped(out, text);
    out.push_back('"');
}

std::size_t escapedSize(std::string_view text) {
    std::size_t size = text.size();
    for (const char c : text) size += kEscapeGrowth[static_cast<unsigned char>(c)];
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
