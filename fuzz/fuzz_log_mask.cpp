// Any text through the log masker: it never fails, a JSON object or array comes out as JSON
// again, and a secret member's value never shows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "foundation/json/JsonReader.hpp"
#include "platform/LogMask.hpp"
#include "platform/LogMaskParts.hpp"

using namespace tarvo;
using fuzzing::require;
using platform::LogMask;

namespace {

bool isJson(const std::string& text) {
    try {
        foundation::json::JsonReader in(text);
        in.skipValue();
        in.expectEnd();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    const std::string text(in.rest());

    const std::string body = LogMask::maskedBody(text);
    require(body == LogMask::lengthOnly(text) || isJson(body));
    (void)LogMask::maskedBootInformation(text);
    (void)LogMask::maskedProfile(text);
    (void)LogMask::maskedJson(text, {"password", "otp"});

    // The value of a secret member, whatever it holds, shows only as its length: masked, or
    // left as it is when it is a mask already (a marker, or the library's "********").
    const std::string planted = R"({"a":[{"password":)" + foundation::json::jsonString(text) + "}]}";
    const std::string masked = LogMask::maskedBody(planted);
    require(masked.rfind(R"({"a":[{"password":)", 0) == 0);
    require(masked.find("<secret, ") != std::string::npos || text.empty() ||
            platform::logmask::isMarker(text));
    return 0;
}
