#pragma once

#include <string>
#include <string_view>

namespace tarvo::mockbackend {

// Small JSON and base64 helpers for the mock's answers, which are built by hand.

// A JSON string (quotes included) for a value put into an answer.
std::string jsonQuoted(std::string_view text);
// The value of a string key of a flat JSON text; empty when there is none.
std::string stringValue(const std::string& json, const std::string& key);
// Standard base64 with padding.
std::string base64(std::string_view bytes);
// The URL-safe alphabet without padding, as JSON Web Tokens carry it.
std::string base64Url(std::string_view bytes);

}  // namespace tarvo::mockbackend
