#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo::foundation::json {

// The one JSON string escaping of the library. The double quote and the backslash get a
// backslash; backspace, tab, line feed, form feed and carriage return become \b \t \n \f \r;
// every other character below U+0020 becomes \u00xx (lower-case hex). Everything else, the
// slash and all non-ASCII text included, is copied unchanged, so ordinary values come out
// byte-identical. Hand-built JSON texts pass every inserted value through here.

// Appends the escaped text without surrounding quotes.
void appendEscaped(std::string& out, std::string_view text);
// Appends the text as a JSON string: quotes around the escaped text.
void appendJsonString(std::string& out, std::string_view text);
// The number of bytes appendEscaped appends for the text, for sizing a text before writing it.
std::size_t escapedSize(std::string_view text);

// The escaped text without quotes, for insertion between quotes of a hand-built text.
std::string escaped(std::string_view text);
// The text as a complete JSON string, quotes included.
std::string jsonString(std::string_view text);

}  // namespace tarvo::foundation::json
