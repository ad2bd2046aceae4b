#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/json/JsonReader.hpp"
#include "foundation/text/LineText.hpp"

namespace tarvo::foundation::text {

namespace {

// The bytes that end a bare literal: structure, quotes and white space.
constexpr auto kLiteralEnd = [] {
    std::array<bool, 256> ends{};
    for (const char c : std::string_view(",:]}{[\" \t\r\n"))
        ends[static_cast<unsigned char>(c)] = true;
    return ends;
}();

}  // namespace

// Outside JSON as a line shows it, in one pass: punctuation, layout and keys as written (a key
// that is not a short token hidden like a value), every value hidden but the short tokens,
// true, false and null of members whose key is readable. Members the library wrote (`made`: keys
// of the outermost object, or of the objects of the outermost array, written without escapes)
// show as written, their values alone. Nothing is recursed into, so a text of any depth costs
// its length.
class JsonShape {
  public:
    JsonShape(LineText& line, std::string_view text, std::span<const std::string_view> made)
        : line_(line), text_(text), made_(made) {}

    // False when the text is not JSON; what was added then is for the caller to take back.
    bool run() {
        Expect expect = Expect::Value;
        bool readable = false;  // whether the value about to be read may show
        bool made = false;      // whether the library wrote it
        while (true) {
            space();
            if (pos_ == text_.size()) return expect == Expect::End;
            const char c = text_[pos_];
            switch (expect) {
                case Expect::ValueOrClose:
                    if (c == ']') {
                        expect = close(c);
                        break;
                    }
                    [[fallthrough]];
                case Expect::Value:
                    if (c == '{' || c == '[') {
                        open_.push_back({c, readable});
                        made = false;
                        line_.put(c);
                        ++pos_;
                        expect = c == '{' ? Expect::KeyOrClose : Expect::ValueOrClose;
                        break;
                    }
                    if (!(c == '"' ? string(readable, made) : literal(readable, made)))
                        return false;
                    expect = open_.empty() ? Expect::End : Expect::CommaOrClose;
                    break;
                case Expect::KeyOrClose:
                    if (c == '}') {
                        expect = close(c);
                        break;
                    }
                    [[fallthrough]];
                case Expect::Key:
                    if (c != '"' || !key(readable, made)) return false;
                    expect = Expect::Colon;
                    break;
                case Expect::Colon:
                    if (c != ':') return false;
                    line_.put(c);
                    ++pos_;
                    expect = Expect::Value;
                    break;
                case Expect::CommaOrClose:
                    if (c == ',') {
                        line_.put(c);
                        ++pos_;
                        expect = open_.back().kind == '{' ? Expect::Key : Expect::Value;
                        readable = open_.back().readable;  // an array's elements are its member's
                        made = false;  // only a key makes a member the library's
                    } else if ((c == '}' && open_.back().kind == '{') ||
                               (c == ']' && open_.back().kind == '[')) {
                        expect = close(c);
                    } else {
                        return false;
                    }
                    break;
                case Expect::End:
                    return false;
            }
        }
    }

  private:
    enum class Expect { Value, ValueOrClose, Key, KeyOrClose, Colon, CommaOrClose, End };
    struct Open {
        char kind;
        bool readable;
    };

    Expect close(char c) {
        line_.put(c);
        ++pos_;
        open_.pop_back();
        return open_.empty() ? Expect::End : Expect::CommaOrClose;
    }

    void space() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
        if (pos_ > start) line_.words(text_.substr(start, pos_ - start));
    }

    // The string at pos_ with its quotes, pos_ past it; empty when it does not end.
    std::string_view quoted(bool& escaped) {
        const std::size_t start = pos_++;
        escaped = false;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            if (text_[pos_] == '\\') escaped = true, ++pos_;
            ++pos_;
        }
        if (pos_ >= text_.size()) return {};
        ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // A string's content: as written, or decoded when it holds escapes (so one value hashes
    // alike however it was escaped). False when an escape is malformed.
    static bool content(std::string_view quoted, bool escaped, std::string& decoded,
                        std::string_view& value) {
        if (!escaped) {
            value = quoted.substr(1, quoted.size() - 2);
            return true;
        }
        try {
            json::JsonReader reader(quoted);
            decoded = std::string(reader.readText());
        } catch (...) {
            return false;
        }
        value = decoded;
        return true;
    }

    bool string(bool readable, bool made) {
        bool escaped = false;
        const std::string_view raw = quoted(escaped);
        std::string decoded;
        std::string_view value;
        if (raw.empty() || !content(raw, escaped, decoded, value)) return false;
        line_.put('"');
        if (made)
            line_.words(value);
        else
            appendMemberValue(line_, readable && !escaped, value);
        line_.put('"');
        return true;
    }

    // Whether the member about to be read is one of a record's own (see the class).
    bool recordMember() const {
        return (open_.size() == 1 && open_[0].kind == '{') ||
               (open_.size() == 2 && open_[0].kind == '[' && open_[1].kind == '{');
    }

    bool key(bool& readable, bool& made) {
        bool escaped = false;
        const std::string_view raw = quoted(escaped);
        std::string decoded;
        std::string_view name;
        if (raw.empty() || !content(raw, escaped, decoded, name)) return false;
        readable = isReadableKey(name);
        // The library writes its keys plainly: a key spelled with escapes is someone else's.
        made = !escaped && !made_.empty() && recordMember() &&
               std::find(made_.begin(), made_.end(), name) != made_.end();
        if (!escaped && isShortToken(name)) {
            line_.put(raw);
        } else {
            line_.put('"');
            line_.outside(name);
            line_.put('"');
        }
        return true;
    }

    // true, false, null or a number.
    bool literal(bool readable, bool made) {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !kLiteralEnd[static_cast<unsigned char>(text_[pos_])]) ++pos_;
        const std::string_view raw = text_.substr(start, pos_ - start);
        const bool word = raw == "true" || raw == "false" || raw == "null";
        const bool number = !raw.empty() &&
                            (raw.front() == '-' || (raw.front() >= '0' && raw.front() <= '9')) &&
                            raw.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
        if (!word && !number) return false;
        if (made)
            line_.words(raw);
        else
            appendMemberValue(line_, readable, raw);
        return true;
    }

    LineText& line_;
    std::string_view text_;
    std::span<const std::string_view> made_;
    std::size_t pos_ = 0;
    std::vector<Open> open_;
};

void LineText::json(std::string_view text, std::span<const std::string_view> made) {
    const std::size_t kept = out_.size();
    const std::size_t size = size_;
    if (JsonShape(*this, text, made).run()) return;
    out_.resize(kept);
    size_ = size;
    outside(text);
}

}  // namespace tarvo::foundation::text
