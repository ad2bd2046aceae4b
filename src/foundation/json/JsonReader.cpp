/*
 * Reads JSON by moving one cursor forward over the input and throwing at the first error. A caller
 * opens a container, then loops on nextKey or nextElement with a flag that starts true, and
 * consumes one value per turn before asking again. Strings that need no change come back as views
 * into the input; those with escapes or malformed UTF-8 are rebuilt in a scratch buffer. Such a
 * view lasts only until that buffer is used again, so copy the text to keep it.
 */
#include "foundation/json/JsonReader.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/json/JsonDecodingFailure.hpp"
#include "foundation/text/LineText.hpp"
#include "foundation/text/Utf16.hpp"

namespace tarvo::foundation::json {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Bytes that end a bare literal: whitespace and the structural characters.
constexpr std::array<bool, 256> kLiteralEnd = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : std::string_view(" \t\n\r{}[],:\"")) table[c] = true;
    return table;
}();

// Bytes a string's scan must stop at: the closing quote, escapes and non-ASCII.
constexpr std::array<bool, 256> kStringStop = [] {
    std::array<bool, 256> table{};
    table['"'] = true;
    table['\\'] = true;
    for (int c = 0x80; c < 0x100; ++c) table[c] = true;
    return table;
}();

// Eight bytes at a time: a mask with the high bit set in the byte of each quote, backslash or
// non-ASCII byte. The lowest marked byte is always a real one (higher marks may be false).
std::uint64_t stringStops(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    // Subtracting 1 from a zero byte sets its high bit, and ~v drops bytes that had it set
    // already. The borrow can falsely mark a 0x01 byte above a real zero, such as '#' right after
    // a quote, which is why only the lowest mark counts.
    auto zeroBytes = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    // The XOR turns each byte equal to the sought character into zero, so the zero test finds it.
    return zeroBytes(word ^ (kOnes * '"')) | zeroBytes(word ^ (kOnes * '\\')) | (word & kHigh);
}

// The end of the run of plain ASCII that starts at `pos`: the position of the first quote,
// backslash or non-ASCII byte, or a position near the end from which the caller goes on byte by
// byte.
std::size_t plainRunEnd(const char* data, std::size_t pos, std::size_t size) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    // Runs only while 16 whole bytes remain, so the load never reads past the input.
    while (pos + 16 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        // The high bit of each byte marks non-ASCII by itself.
        const int stops = _mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)), chunk));
        if (stops != 0) {
            return pos + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(stops)));
        }
        pos += 16;
    }
#endif
    while (pos + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, data + pos, 8);
        // The first text byte must sit in the lowest bits for the trailing-zero count to find the
        // earliest stop.
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        const std::uint64_t stops = stringStops(word);
        // The mark is bit 7 of its byte: a stop in byte 3 gives 31 trailing zeros, and 31 / 8 is
        // 3.
        if (stops != 0) return pos + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
        pos += 8;
    }
    return pos;
}

bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void JsonReader::skipWhitespaceRun() {
    while (pos_ < input_.size() && isWhitespace(input_[pos_])) ++pos_;
}

void JsonReader::failAt(std::size_t bytePosition, std::string_view reason) const {
    failAt(bytePosition, reason, reason);
}

void JsonReader::failAt(std::size_t bytePosition, std::string_view reason,
                        std::string_view shownReason) const {
    // The offset is reported in UTF-16 units, so the bytes before it are measured, not counted: an
    // é before the error takes two bytes but adds one. Clamping makes positions past the end
    // report the end.
    const std::size_t clamped = bytePosition < input_.size() ? bytePosition : input_.size();
    throw JsonDecodingFailure::at(text::utf16Length(input_.substr(0, clamped)), reason,
                                  shownReason);
}

// Skips whitespace first, so input that has run out is reported as EOF rather than with the
// caller's reason.
void JsonReader::failHere(std::string_view reason) {
    skipWhitespace();
    if (pos_ >= input_.size()) failAt(pos_, "Unexpected EOF");
    failAt(pos_, reason);
}

JsonReader::Kind JsonReader::peekLiteral() const {
    // Only the whole word counts as null: "nullable" goes on past the fourth letter and is an
    // ordinary literal.
    if (input_.compare(pos_, 4, "null") == 0 &&
        (pos_ + 4 == input_.size() || kLiteralEnd[static_cast<unsigned char>(input_[pos_ + 4])])) {
        return Kind::Null;
    }
    return Kind::Literal;
}

void JsonReader::enter() {
    // Counts the container before stepping past its bracket; nextKey and nextElement take it off
    // again at the closing bracket. The limit also bounds the recursion in skipValue.
    if (++depth_ > kMaxDepth) {
        failAt(pos_, "Nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    ++pos_;
}

void JsonReader::beginObject() {
    if (peek() != Kind::Object) failHere("Expected '{, kind: CLASS'");
    enter();
}

void JsonReader::beginArray() {
    if (peek() != Kind::Array) failHere("Expected '[, kind: LIST'");
    enter();
}

// Returns true with the cursor just past the colon, or false once the closing brace is consumed.
// The key may live in keyScratch_, which readText leaves alone but a nested object's keys can
// overwrite.
bool JsonReader::nextKey(bool& first, std::string_view& key) {
    Kind kind = peek();
    if (kind == Kind::EndObject) {
        ++pos_;
        --depth_;
        return false;
    }
    if (!first) {
        if (kind != Kind::Comma) failHere("Expected end of the object or comma");
        // Keeps the comma's position so that {"a":1,} is reported at the comma, not at the brace.
        const std::size_t comma = pos_++;
        kind = peek();
        if (kind == Kind::EndObject) failAt(comma, "Unexpected trailing comma");
    }
    first = false;
    if (kind == Kind::String) {
        key = readString(keyScratch_);
    } else if (kind == Kind::Literal || kind == Kind::Null) {
        // Keys may be bare words, and here null is just another word.
        key = readLiteral(keyScratch_);
    } else {
        failHere("Expected quotation mark '\"' or a literal");
    }
    if (peek() != Kind::Colon) failHere("Expected ':'");
    ++pos_;
    return true;
}

// Checks only separators and the closing bracket, not the element itself. For [,1] the first call
// returns true, and the read that follows rejects the comma.
bool JsonReader::nextElement(bool& first) {
    Kind kind = peek();
    if (kind == Kind::EndArray) {
        ++pos_;
        --depth_;
        return false;
    }
    if (!first) {
        if (kind != Kind::Comma) failHere("Expected end of the array or comma");
        const std::size_t comma = pos_++;
        if (peek() == Kind::EndArray) failAt(comma, "Unexpected trailing comma");
    }
    first = false;
    return true;
}

// Quoted and bare values come back alike: "12" and 12 both give the text 12. An unquoted null is
// refused, so test with readNull first where null is allowed.
std::string_view JsonReader::readText() {
    switch (peek()) {
        case Kind::String: return readString(textScratch_);
        case Kind::Literal: return readLiteral(textScratch_);
        case Kind::End: failAt(pos_, "Unexpected EOF");
        default: failAt(pos_, "Expected string or non-null literal");
    }
}

// On false the value is still unread, so the caller can go on to read it. A quoted "null" is a
// string and does not match.
bool JsonReader::readNull() {
    if (peek() != Kind::Null) return false;
    pos_ += 4;
    return true;
}

// Skipped strings are still decoded, so a bad escape in an ignored value fails as well.
void JsonReader::skipValue() {
    switch (peek()) {
        case Kind::Object: {
            beginObject();
            bool first = true;
            std::string_view key;
            while (nextKey(first, key)) skipValue();
            return;
        }
        case Kind::Array: {
            beginArray();
            bool first = true;
            while (nextElement(first)) skipValue();
            return;
        }
        case Kind::String: readString(textScratch_); return;
        case Kind::Literal:
        case Kind::Null: readLiteral(textScratch_); return;
        case Kind::End: failAt(pos_, "Unexpected EOF");
        default: failAt(pos_, "Expected a value");
    }
}

// Takes a single token, not a whole value: of an object it passes only the opening brace. At the
// end of input it stays put.
void JsonReader::consumeToken() {
    switch (peek()) {
        case Kind::String: readString(textScratch_); return;
        case Kind::Literal:
        case Kind::Null: readLiteral(textScratch_); return;
        case Kind::End: return;
        default: ++pos_; return;
    }
}

void JsonReader::failUnknownKey(std::string_view key) {
    // Copied before consumeToken, which may overwrite the scratch buffer that the key views.
    std::string name(key);
    consumeToken();
    // The offset lies after the token that follows the key: for {"x":12}, called right after
    // nextKey, it is 7.
    failAt(pos_, "Encountered an unknown key " + name,
           text::shownText("Encountered an unknown key {}", text::token(name)));
}

// For use after the outermost value; trailing whitespace is accepted. With input "1 x" and the 1
// read, the message says offset 2 of 3.
void JsonReader::expectEnd() {
    skipWhitespace();
    if (pos_ < input_.size()) {
        const std::string message =
            "Reader has not consumed the whole input: stopped at offset " +
            std::to_string(text::utf16Length(input_.substr(0, pos_))) + " of " +
            std::to_string(text::utf16Length(input_));
        throw JsonDecodingFailure("JsonDecodingFailure", message, message);
    }
}

std::string_view JsonReader::sanitized(std::string_view raw, std::string& scratch) const {
    if (text::isWellFormedUtf8(raw)) return raw;
    scratch.clear();
    text::appendWellFormedUtf8(scratch, raw);
    return scratch;
}

// Stops on the ending byte without consuming it. The word's form is not checked, so 1.2.3 comes
// back as text.
std::string_view JsonReader::readLiteral(std::string& scratch) {
    const std::size_t start = pos_;
    while (pos_ < input_.size() && !kLiteralEnd[static_cast<unsigned char>(input_[pos_])]) ++pos_;
    return sanitized(input_.substr(start, pos_ - start), scratch);
}

std::string_view JsonReader::readString(std::string& scratch) {
    const std::size_t start = ++pos_;  // past the opening quote
    const std::size_t size = input_.size();
    const char* data = input_.data();
    bool wellFormed = true;
    while (true) {
        // The fast scan may stop short when fewer than eight bytes remain; the byte loop below
        // finishes the run and does nothing if a stop byte was already found.
        pos_ = plainRunEnd(data, pos_, size);
        while (pos_ < size && !kStringStop[static_cast<unsigned char>(data[pos_])]) ++pos_;
        if (pos_ >= size) failAt(size, "Unexpected EOF");
        const char c = data[pos_];
        if (c == '"') {
            std::string_view raw = input_.substr(start, pos_ - start);
            ++pos_;
            return wellFormed ? raw : sanitized(raw, scratch);
        }
        // The first escape ends the scan that can return a view; from here on the result is built
        // in scratch.
        if (c == '\\') break;
        // Non-ASCII: step over a well-formed sequence; a malformed byte is fixed up at the end.
        const std::size_t length = text::wellFormedUtf8Length(input_.substr(pos_));
        if (length == 0) {
            wellFormed = false;
            ++pos_;
        } else {
            pos_ += length;
        }
    }
    // Escapes: decode into the scratch buffer from here on.
    scratch.clear();
    // Carries over the text before the first escape, repairing any malformed bytes the scan
    // stepped over.
    text::appendWellFormedUtf8(scratch, input_.substr(start, pos_ - start));
    while (true) {
        if (pos_ >= input_.size()) failAt(input_.size(), "Unexpected EOF");
        const char c = input_[pos_];
        if (c == '"') {
            ++pos_;
            return scratch;
        }
        if (c == '\\') {
            ++pos_;
            appendEscape(scratch);
            continue;
        }
        const std::size_t runStart = pos_;
        while (pos_ < input_.size() && input_[pos_] != '"' && input_[pos_] != '\\') ++pos_;
        // Quote and backslash are ASCII and never occur inside a multi-byte sequence, so cutting
        // the run there splits no well-formed character.
        text::appendWellFormedUtf8(scratch, input_.substr(runStart, pos_ - runStart));
    }
}

// Enters with the cursor on the character after the backslash and leaves it past the whole escape.
void JsonReader::appendEscape(std::string& scratch) {
    if (pos_ >= input_.size()) failAt(input_.size(), "Unexpected EOF after escape character");
    const char c = input_[pos_];
    switch (c) {
        case '"': scratch.push_back('"'); break;
        case '\\': scratch.push_back('\\'); break;
        case '/': scratch.push_back('/'); break;
        case 'b': scratch.push_back('\b'); break;
        case 'f': scratch.push_back('\f'); break;
        case 'n': scratch.push_back('\n'); break;
        case 'r': scratch.push_back('\r'); break;
        case 't': scratch.push_back('\t'); break;
        case 'u': {
            // Reads four hex digits without moving the cursor: 00e9 gives 14 * 16 + 9 = 233.
            auto unit = [&](std::size_t at) -> int {
                if (at + 4 > input_.size()) {
                    failAt(input_.size(), "Unexpected EOF during unicode escape");
                }
                int value = 0;
                for (std::size_t i = at; i < at + 4; ++i) {
                    const int digit = hexValue(input_[i]);
                    if (digit < 0) failAt(i, "Invalid hexadecimal digit in unicode escape");
                    value = value * 16 + digit;
                }
                return value;
            };
            char32_t cp = static_cast<char32_t>(unit(pos_ + 1));
            // Passes the u and its four digits.
            pos_ += 5;
            // A high surrogate pairs with an escaped low one; lone halves become U+FFFD.
            if (cp >= 0xD800 && cp <= 0xDBFF && input_.compare(pos_, 2, "\\u") == 0) {
                const auto low = static_cast<char32_t>(unit(pos_ + 2));
                // If the second escape is no low half, the cursor stays before it, and the
                // caller's loop decodes it on its own.
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    pos_ += 6;
                }
            }
            text::appendUtf8(scratch, cp);  // surrogates left alone become U+FFFD
            // Returns here because the cursor has already moved; the increment at the end serves
            // only the one-letter escapes.
            return;
        }
        default: {
            std::string escaped;
            // Decodes the whole character, so the message does not quote a lone byte of a longer
            // sequence.
            const auto [cp, length] = text::decodeUtf8(input_.substr(pos_));
            text::appendUtf8(escaped, cp);
            (void)length;
            failAt(pos_, "Invalid escaped char '" + escaped + "'",
                   text::shownText("Invalid escaped char '{}'", text::token(escaped)));
        }
    }
    ++pos_;
}

}  // namespace tarvo::foundation::json
