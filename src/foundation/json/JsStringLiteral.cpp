/*
 * Escapes UTF-8 text for a JavaScript string literal in one pass, alternating between copied runs
 * of printable ASCII and single characters that need a decision. The two functions that return a
 * string reserve a buffer and run the same pass. The quote passed in must be the one that delimits
 * the literal, because the other kind is left bare.
 */
#include "foundation/json/JsStringLiteral.hpp"

#include "foundation/text/Utf16.hpp"

namespace tarvo::foundation::json {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendUnicodeEscape(std::string& out, char32_t codePoint) {
    out.append("\\u");
    // Takes the highest four bits first: 0x2028 gives the digits 2, 0, 2, 8. Four digits reach
    // only up to 0xFFFF, which covers the characters sent here.
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(codePoint >> shift) & 0xF]);
}

void appendControlEscape(std::string& out, char32_t codePoint) {
    // The short escapes JavaScript has, for the controls that have one.
    static constexpr char kShort[] = "\b\t\n\v\f\r";
    static constexpr char kLetters[] = "btnvfr";
    for (std::size_t i = 0; i < 6; ++i) {
        if (codePoint == static_cast<unsigned char>(kShort[i])) {
            out.push_back('\\');
            out.push_back(kLetters[i]);
            return;
        }
    }
    appendUnicodeEscape(out, codePoint);
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

void appendJsEscaped(std::string& out, std::string_view text, JsQuote quote) {
    const char quoteChar = static_cast<char>(quote);
    std::size_t i = 0;
    while (i < text.size()) {
        // Printable ASCII other than the quote and the backslash is copied in runs.
        std::size_t run = i;
        while (run < text.size()) {
            const auto byte = static_cast<unsigned char>(text[run]);
            if (byte < 0x20 || byte >= 0x7F || text[run] == quoteChar || text[run] == '\\') break;
            ++run;
        }
        out.append(text.data() + i, run - i);
        i = run;
        if (i == text.size()) break;

        if (text[i] == quoteChar || text[i] == '\\') {
            out.push_back('\\');
            out.push_back(text[i]);
            ++i;
            continue;
        }
        // C1 controls take two bytes in UTF-8 (U+0085 is C2 85), so the control test needs the
        // decoded character, not the byte.
        const auto [codePoint, length] = text::decodeUtf8(text.substr(i));
        if (isControl(codePoint)) {
            appendControlEscape(out, codePoint);
        } else if (codePoint == 0x2028 || codePoint == 0x2029) {
            appendUnicodeEscape(out, codePoint);
        } else if (codePoint == 0xFFFD) {
            text::appendUtf8(out, codePoint);  // the character itself or a malformed sequence
        } else {
            out.append(text.data() + i, length);
        }
        i += length;
    }
}

std::string jsEscaped(std::string_view text, JsQuote quote) {
    std::string out;
    out.reserve(text.size());
    appendJsEscaped(out, text, quote);
    return out;
}

std::string jsStringLiteral(std::string_view text, JsQuote quote) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back(static_cast<char>(quote));
    appendJsEscaped(out, text, quote);
    out.push_back(static_cast<char>(quote));
    return out;
}

}  // namespace tarvo::foundation::json
