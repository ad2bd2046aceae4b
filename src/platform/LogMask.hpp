#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvo::platform {

// Log lines show what pages, backends and devices send; the secrets and personal data inside
// (passwords, codes, PINs, tokens, identity numbers, names, birth dates, phone numbers, e-mail
// addresses, addresses, the voter card's fields, contacts, coordinates, payment references) are
// masked and the rest stays readable. A masked value shows only its length: "<secret, N bytes>";
// an image or other encoded payload shows "<N bytes>".
//
// Every entry point masks the same members (see kPersonalData in LogMask.cpp): a key matches
// without regard to case, whole or as the last dot-separated part of a member name
// ("tarvo-profile.identifiers.CURP" matches "curp"). A string value holding a JSON text is
// masked like the outer text and written back as a string.
class LogMask {
  public:
    using Keys = std::initializer_list<std::string_view>;

    // Outside text (a page's message, an answer, a backend's reason, a device's reading) as a
    // log line shows it. JSON comes back compact with every known member masked, at any depth.
    // In other text the JSON objects and arrays it holds are masked alike, `"key":value` and
    // `key=value` pairs of known keys have their value masked, and e-mail addresses, long digit
    // runs (phone and card numbers), tokens and encoded payloads are masked; its other words
    // stay as they are.
    static std::string masked(std::string_view text);

    // `masked`, with the members named in `keys` masked as well. A text that is not JSON and
    // names one of the keys shows as its length.
    static std::string maskedJson(std::string_view text, Keys keys);

    // A profile text: `masked`.
    static std::string maskedProfile(std::string_view text);

    // A body a backend sent: JSON as `masked`; any other text shows only its length, since a
    // backend's page or message cannot be searched for secrets.
    static std::string maskedBody(std::string_view text);

    // A gathered boot-information bundle: the data of secret resources ("getToken") and the
    // personal fields of the profile masked.
    static std::string maskedBootInformation(std::string_view text);

    // What a masked value shows: "<secret, N bytes>", or "" for an empty one.
    static std::string maskedValue(std::string_view secret);
    // What an unreadable body or an encoded payload shows: "<N bytes>".
    static std::string lengthOnly(std::string_view text);

    // `text` with line breaks and other control characters written as escapes ("\n", "\r",
    // "\t", "\u001b", ...), so that outside text cannot start a line of its own. A backslash
    // stays as it is. Text without control characters comes back unchanged.
    static std::string oneLine(std::string_view text);
    // Whether `text` holds a control character that oneLine would escape.
    static bool hasControlCharacters(std::string_view text);
};

}  // namespace tarvo::platform
