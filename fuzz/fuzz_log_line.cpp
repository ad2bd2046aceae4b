// Any text as a line's value: making the line never fails, the line is one bounded line, a
// plain value and a secret member's value show exactly as their length and hash, and outside
// JSON never shows a value under a key off the readable list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "foundation/text/LineText.hpp"

using namespace tarvo;
using foundation::text::json;
using foundation::text::kMaxShownBytes;
using foundation::text::shownText;
using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    const std::string text(in.rest());

    const std::string hidden = shownText("{}", text);
    require(hidden == "<0 bytes>" || hidden.rfind("<" + std::to_string(text.size()) + " bytes #", 0) == 0);

    const std::string walked = shownText("words {}", json(text));
    require(walked.rfind("words ", 0) == 0);
    require(walked.find_first_of("\r\n") == std::string::npos);
    require(walked.size() <= kMaxShownBytes + 32);

    // A string under a key off the list shows as its own length and hash, however escaped.
    const std::string planted = R"({"a":[{"password":)" + foundation::json::jsonString(text) + "}]}";
    require(shownText("{}", json(planted)) == R"({"a":[{"password":")" + hidden + R"("}]})");
    return 0;
}
