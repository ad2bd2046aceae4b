#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo::viewframe {

// Standard base64 (RFC 4648 section 4) as the frame's images are stored in text, decoded
// leniently and by position: the input is read in groups of up to four positions, each group
// starting at a valid character. A byte outside the alphabet ("=", white space, "-", "_",
// bytes from 128 up) that stands where a group would begin is skipped; one inside a group
// leaves a hole there (it adds no bits and does not shift the rest of the group), and the
// group still ends four positions after its start. A group yields one byte fewer than it has
// valid positions, so "QQ==" gives one byte, "QUI=" two, "QUJD" three, and a lone valid
// character at the end nothing. Never fails.
std::string decodeBase64(std::string_view base64);

// The bytes of a text's base64: the text taken as UTF-8 (malformed sequences as U+FFFD, as
// every text of the library is read) and decoded by decodeBase64.
std::string decodeBase64ToByteArray(std::string_view text);

// Standard base64 of the bytes: the RFC 4648 alphabet, padded with "=" to a multiple of four
// characters, no line breaks.
std::string encodeBase64(std::string_view bytes);
// The same, appended to `out` (which grows once), for base64 inside a larger text.
void appendBase64(std::string& out, std::string_view bytes);

// The number of characters of the base64 of `byteCount` bytes.
constexpr std::size_t base64Size(std::size_t byteCount) {
    return (byteCount + 2) / 3 * 4;
}

// Standard base64 of bytes handed over in chunks, appended to `out` as they come, so that a
// large text can be encoded without ever being held whole: whole groups of three bytes are
// encoded at once, the last one or two held until the next chunk or `finish`. The result is
// the base64 of the chunks' concatenation. `out` must outlive the appender; reserve it
// (base64Size) for the whole to grow once.
class Base64Appender {
  public:
    explicit Base64Appender(std::string& out) : out_(out) {}
    void append(std::string_view bytes);
    // Encodes the bytes still held, padded with "="; nothing may be appended afterwards.
    void finish();

  private:
    std::string& out_;
    unsigned char held_[2] = {};
    std::size_t heldCount_ = 0;
};

}  // namespace tarvo::viewframe
