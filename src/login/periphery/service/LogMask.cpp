/*
 * Copies a JSON text value by value from a reader to a writer, masking the values of chosen
 * members on the way. copyObject and copyValue call each other to follow the nesting, and the
 * `secret` flag carries the decision from a member's name to its value. When parsing fails,
 * maskedJson drops the partial copy and decides on the raw text.
 */
#include "login/periphery/service/LogMask.hpp"

#include <algorithm>

#include "foundation/json/JsonReader.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "platform/Secret.hpp"

namespace tarvo::login {

namespace {

using foundation::json::JsonReader;
using foundation::json::JsonWriter;
using Keys = std::initializer_list<std::string_view>;

void copyValue(JsonReader& in, JsonWriter& out, const Keys& keys, bool secret);

void copyObject(JsonReader& in, JsonWriter& out, const Keys& keys) {
    in.beginObject();
    out.beginObject();
    bool first = true;
    std::string_view key;
    while (in.nextKey(first, key)) {
        // Names must match a key exactly, case included.
        const bool secret = std::find(keys.begin(), keys.end(), key) != keys.end();
        out.key(key);
        copyValue(in, out, keys, secret);
    }
    out.endObject();
}

void copyValue(JsonReader& in, JsonWriter& out, const Keys& keys, bool secret) {
    switch (in.peek()) {
        case JsonReader::Kind::Object:
            copyObject(in, out, keys);
            return;
        case JsonReader::Kind::Array: {
            in.beginArray();
            out.beginArray();
            bool first = true;
            while (in.nextElement(first)) copyValue(in, out, keys, secret);
            out.endArray();
            return;
        }
        // A null stays null even under a secret key.
        case JsonReader::Kind::Null:
            in.readNull();
            out.null();
            return;
        case JsonReader::Kind::String:
            out.string(secret ? platform::masked(in.readText()) : std::string(in.readText()));
            return;
        default: {
            std::string literal(in.readText());
            if (secret) {
                // A masked number or boolean is written as a string, since the mask need not be a
                // valid JSON literal.
                out.string(platform::masked(literal));
            } else {
                out.raw(literal);
            }
        }
    }
}

}  // namespace

std::string LogMask::maskedJson(std::string_view text, Keys keys) {
    try {
        std::string out;
        JsonReader in(text);
        JsonWriter writer(out);
        copyValue(in, writer, keys, false);
        // Trailing text after the value counts as not JSON and goes to the fallback below.
        in.expectEnd();
        return out;
    } catch (...) {
        for (std::string_view key : keys) {
            // One key found anywhere, even inside a longer word, masks the whole text.
            if (text.find(key) != std::string_view::npos) return platform::masked(text);
        }
        return std::string(text);
    }
}

std::string LogMask::maskedProfile(std::string_view text) {
    return maskedJson(text, {"CURP", "RFC", "INE", "profileImage", "answer"});
}

}  // namespace tarvo::login
