#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvo::platform {

// Log lines show what pages, backends and devices send, and every line is masked where it goes
// out (printText), so that no call site can print a person's data by forgetting to. Masking
// fails closed: a member's value is shown only when its key is one of the few known to carry
// no personal data (LogReadableKeys.cpp); any other value shows only its length:
// "<secret, N bytes>"; an image or other encoded payload shows "<N bytes>". A key matches
// without regard to case, as the last dot-separated part of a member name. A string value
// holding a JSON text is masked like the outer text and written back as a string. Text that is
// already masked passes unchanged, and so does a line made only of the library's own words.
class LogMask {
  public:
    using Keys = std::initializer_list<std::string_view>;

    // Outside text (a page's message, an answer, a backend's reason, a device's reading) as a
    // log line shows it. JSON comes back with its layout and every value masked but those of
    // readable keys, at any depth; flags and nulls stay. In other text the JSON objects and
    // arrays it holds are masked alike; `key=value` and `"key":value` pairs, and
    // the pairs of a record's or a map's text form, have their whole value masked up to the
    // form's delimiter unless the key is readable; e-mail addresses, phone and card numbers
    // (with or without separators), dates, coordinates, identity numbers (in either case),
    // tokens and encoded payloads are masked wherever they stand; its other words stay.
    static std::string masked(std::string_view text);

    // A whole log line as it goes out: `masked`, but for the few lines the library makes
    // wholly of its own measurements (image sizes, offsets, detected corners), which stay.
    static std::string maskedLine(std::string_view line);

    // `masked`, with the members named in `keys` masked as well. A text that is not JSON and
    // names one of the keys shows as its length.
    static std::string maskedJson(std::string_view text, Keys keys);

    // A profile text: `masked`.
    static std::string maskedProfile(std::string_view text);

    // A body a backend sent: JSON as `masked`; any other text shows only its length, since a
    // backend's page or message cannot be searched for secrets.
    static std::string maskedBody(std::string_view text);

    // A gathered boot-information bundle: `maskedBody`, "" for an empty one.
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
