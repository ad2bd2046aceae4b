#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo::foundation::json {

// A pull reader over one JSON text, with the leniencies the library's peers rely on: keys and
// texts may be bare literals (abc, 12, true without quotes), and any value can be skipped.
//
// Texts are UTF-8; malformed UTF-8 inside a string or literal reads as U+FFFD. Failures are
// JsonDecodingFailure with "Invalid JSON at <offset>: <reason>", the offset in UTF-16 code
// units. Nesting is bounded (kMaxDepth), so no input can exhaust the stack.
//
// Views handed out (keys, texts) stay valid until the next call of the same kind.
class JsonReader {
public:
    static constexpr int kMaxDepth = 256;

    enum class Kind { Object, Array, String, Literal, Null, EndObject, EndArray, Comma, Colon, End };

    explicit JsonReader(std::string_view input) : input_(input) {}

    // The kind of the next token, after whitespace.
    Kind peek() {
        skipWhitespace();
        if (pos_ >= input_.size()) return Kind::End;
        switch (input_[pos_]) {
            case '{': return Kind::Object;
            case '[': return Kind::Array;
            case '"': return Kind::String;
            case '}': return Kind::EndObject;
            case ']': return Kind::EndArray;
            case ',': return Kind::Comma;
            case ':': return Kind::Colon;
            default: return peekLiteral();
        }
    }

    // Objects: beginObject, then nextKey until it answers false (the '}' is consumed), reading
    // one value after each key. `first` belongs to the caller, true before the first key.
    void beginObject();
    bool nextKey(bool& first, std::string_view& key);

    // Arrays: beginArray, then nextElement until it answers false, one value after each true.
    void beginArray();
    bool nextElement(bool& first);

    // A text value: a JSON string or a bare literal other than null.
    std::string_view readText();
    // Consumes a null literal when one comes next.
    bool readNull();
    // Skips one whole value of any kind.
    void skipValue();

    // Fails with the undeclared-key message; the offset is just past the first token of the
    // key's value, which is the next token.
    [[noreturn]] void failUnknownKey(std::string_view key);
    // Fails unless only whitespace is left.
    void expectEnd();

    // Fails at the next token (after whitespace) or at a given byte position.
    [[noreturn]] void failHere(std::string_view reason);
    // `reason` is the reader's own words; a reason holding outside text comes with its shown form.
    [[noreturn]] void failAt(std::size_t bytePosition, std::string_view reason) const;
    [[noreturn]] void failAt(std::size_t bytePosition, std::string_view reason,
                             std::string_view shownReason) const;

private:
    // Compact texts have no whitespace: one look at the next byte mostly settles it.
    void skipWhitespace() {
        if (pos_ < input_.size() && static_cast<unsigned char>(input_[pos_]) > ' ') return;
        skipWhitespaceRun();
    }
    void skipWhitespaceRun();
    Kind peekLiteral() const;
    void enter();
    void consumeToken();
    std::string_view readString(std::string& scratch);
    std::string_view readLiteral(std::string& scratch);
    std::string_view sanitized(std::string_view raw, std::string& scratch) const;
    void appendEscape(std::string& scratch);

    std::string_view input_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::string keyScratch_;
    std::string textScratch_;
};

}  // namespace tarvo::foundation::json
