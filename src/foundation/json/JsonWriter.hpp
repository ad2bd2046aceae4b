#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/json/JsonEscape.hpp"

namespace tarvo::foundation::json {

// Writes compact JSON (no whitespace) into a string it does not own. Separators are placed by
// the writer: after beginObject/beginArray or a key nothing, otherwise a comma before the next
// key or value.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    void key(std::string_view name) {
        separate();
        appendJsonString(out_, name);
        out_.push_back(':');
        comma_ = false;
    }
    void string(std::string_view text) {
        separate();
        appendJsonString(out_, text);
        comma_ = true;
    }
    // A value written as it is (a number text, a literal).
    void raw(std::string_view text) {
        separate();
        out_.append(text);
        comma_ = true;
    }
    void null() { raw("null"); }
    void boolean(bool value) { raw(value ? "true" : "false"); }
    void integer(std::int64_t value) { raw(std::to_string(value)); }

private:
    void separate() {
        if (comma_) out_.push_back(',');
    }
    void open(char bracket) {
        separate();
        out_.push_back(bracket);
        comma_ = false;
    }
    void close(char bracket) {
        out_.push_back(bracket);
        comma_ = true;
    }

    std::string& out_;
    bool comma_ = false;
};

}  // namespace tarvo::foundation::json
