#pragma once

#include <string>
#include <string_view>

namespace tarvo::foundation::json {

// The one way a value enters JavaScript that a page evaluates. The value becomes the contents
// of a string literal delimited by `quote`: that quote and the backslash get a backslash; CR,
// LF, U+2028 and U+2029 (which end a line inside a literal) and every other control character
// (C0, DEL, C1) become escapes; everything else is copied unchanged. So an ordinary value, and
// a JSON text inside single quotes, comes out byte-identical, while no value can end the
// literal or the line early. Malformed UTF-8 becomes U+FFFD, one per maximal ill-formed
// subsequence, so the script stays valid UTF-8 and the page sees what a UTF-8 decoder sees.
enum class JsQuote : char { Single = '\'', Double = '"' };

// Appends the literal's contents, without the quotes around them.
void appendJsEscaped(std::string& out, std::string_view text, JsQuote quote);
// The literal's contents, for insertion between the quotes of a hand-built script.
std::string jsEscaped(std::string_view text, JsQuote quote);
// The complete literal, quotes included.
std::string jsStringLiteral(std::string_view text, JsQuote quote);

}  // namespace tarvo::foundation::json
