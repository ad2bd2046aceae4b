// Any text as a line's value: making the line never fails, the line is one bounded line, a
// plain value and a secret member's value show exactly as their length and hash, and outside
// JSON never shows a value under a key off the readable list.
#include <cctype>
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

namespace {

// "<0 bytes>" or "<N bytes #hhhh>".
bool isHiddenForm(const std::string& value) {
    if (value == "<0 bytes>") return true;
    const auto space = value.find(' ');
    if (value.size() < 15 || value.front() != '<' || space == std::string::npos || space < 2) return false;
    for (std::size_t i = 1; i < space; ++i)
        if (value[i] < '0' || value[i] > '9') return false;
    const std::string rest = value.substr(space);
    if (rest.size() != 13 || rest.rfind(" bytes #", 0) != 0 || rest.back() != '>') return false;
    for (std::size_t i = 8; i < 12; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(rest[i]))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    const std::string text(in.rest());

    const std::string hidden = shownText("{}", text);
    require(isHiddenForm(hidden) &&
            (text.empty() || hidden.rfind("<" + std::to_string(text.size()) + " bytes #", 0) == 0));

    const std::string walked = shownText("words {}", json(text));
    require(walked.rfind("words ", 0) == 0);
    require(walked.find_first_of("\r\n") == std::string::npos);
    require(walked.size() <= kMaxShownBytes + 32);

    // A string under a key off the list shows only as a length and hash, however escaped.
    const std::string planted = R"({"a":[{"password":)" + foundation::json::jsonString(text) + "}]}";
    const std::string shown = shownText("{}", json(planted));
    const std::string head = R"({"a":[{"password":")", tail = R"("}]})";
    require(shown.size() > head.size() + tail.size() && shown.rfind(head, 0) == 0 &&
            shown.ends_with(tail));
    const std::string value = shown.substr(head.size(), shown.size() - head.size() - tail.size());
    require(isHiddenForm(value));
    return 0;
}
