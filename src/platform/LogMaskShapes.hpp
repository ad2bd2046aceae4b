#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The shapes personal data has wherever it stands in plain text, without a key to name it.
namespace tarvo::platform::logmask {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isAlnum(char c) { return isDigit(c) || isLetter(c); }
bool isBase64Character(char c);

// An image or other encoded payload: a data URL, or a long run of base64 characters that mixes
// capitals, small letters and digits and keeps switching between them.
bool isEncodedPayload(std::string_view text);
// An e-mail address written as one word.
bool isEmailAddress(std::string_view word);
// Where a phone or card number (ten and more digits, separated or not), a date or a coordinate
// that begins at `start` ends; npos when none begins there.
std::size_t numberEnd(std::string_view text, std::size_t start);
// `word` with its identity numbers (CURP, RFC, voter keys, in either case) and its runs of ten
// and more digits masked.
void appendMaskedNumbers(std::string& out, std::string_view word);

}  // namespace tarvo::platform::logmask
