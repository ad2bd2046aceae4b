// Any bytes through the JSON reader: it either reads one value or fails with our failure.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Failure.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "foundation/json/JsonReader.hpp"

using namespace tarvo::foundation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    try {
        json::JsonReader reader(input);
        reader.skipValue();
        reader.expectEnd();
    } catch (const Failure&) {
    }
    try {
        json::JsonReader reader(input);
        std::string text(reader.readText());
        // Escaping what was read must give a string the reader takes back unchanged.
        const std::string written = json::jsonString(text);
        json::JsonReader again(written);
        if (again.readText() != text) __builtin_trap();
    } catch (const Failure&) {
    }
    return 0;
}
