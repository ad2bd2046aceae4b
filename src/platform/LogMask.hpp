#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvo::platform {

// Log lines show request and answer texts; the secrets inside them (passwords, codes, PINs,
// tokens, identity numbers) are masked and the rest stays readable. A masked value shows only
// its length: "<secret, N bytes>".
class LogMask {
  public:
    using Keys = std::initializer_list<std::string_view>;

    // `text` rewritten compactly with the value of every member named in `keys`, at any depth,
    // masked. A key matches without regard to case, whole or as the last dot-separated part of
    // a member name ("tarvo-profile.identifiers.CURP" matches "curp"). A text that is not JSON
    // comes back unchanged, unless it names one of the keys: then it shows as its length.
    static std::string maskedJson(std::string_view text, Keys keys);

    // A profile text with its identity numbers, photo, security answer, the person's names and
    // birth date masked.
    static std::string maskedProfile(std::string_view text);

    // A body a backend sent, for a log line: JSON with every known secret member masked (the
    // members of maskedProfile, passwords, codes, PINs, OTPs and tokens); any other text shows
    // only its length, since it cannot be searched for secrets.
    static std::string maskedBody(std::string_view text);

    // A gathered boot-information bundle: the data of secret resources ("getToken") and the
    // identity fields of the profile masked.
    static std::string maskedBootInformation(std::string_view text);

    // What a masked value shows: "<secret, N bytes>", or "" for an empty one.
    static std::string maskedValue(std::string_view secret);
    // What an unreadable body shows: "<N bytes>".
    static std::string lengthOnly(std::string_view text);
};

}  // namespace tarvo::platform
