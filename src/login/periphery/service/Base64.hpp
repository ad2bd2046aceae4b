#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::login {

// The login module's base64 decoder, for the payload of access tokens. It takes the standard
// and the URL-safe alphabet alike, with or without padding; any other ASCII character (padding,
// blanks, line breaks) is skipped where it stands before a group, and inside a group counts as
// zero bits. A byte of 0x80 or above is not base64 at all and fails the whole call.

// Throws a Failure for a byte of 0x80 or above.
std::vector<std::uint8_t> decodeBase64(const std::vector<std::uint8_t>& input);
// The decoded bytes read as UTF-8. Throws a Failure for a byte of 0x80 or above in `input`,
// and a "MalformedInputException" when the decoded bytes are not UTF-8.
std::string decodeBase64(std::string_view input);

}  // namespace tarvo::login
