#include <stdexcept>
#include <string>

#include "foundation/json/JsonReader.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "platform/LogMaskParts.hpp"

namespace tarvo::platform::logmask {

namespace {

using foundation::json::JsonReader;
using foundation::json::JsonWriter;

// Whose value a scalar is: a readable member's, a masked member's, or no member's (an element
// of a top-level array), which is masked too since nothing says what it holds.
enum class Owner { Readable, Masked, Keyless };

bool isNumber(std::string_view raw) {
    return (raw.front() == '-' || (raw.front() >= '0' && raw.front() <= '9')) &&
           raw.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
}

// One JSON text copied byte for byte but for the values it masks, so that its spacing and
// every value it keeps stay as written. The text has been read as JSON already; anything
// unexpected throws.
class LayoutRewrite {
  public:
    LayoutRewrite(std::string_view text, const Rule& rule, int nesting)
        : text_(text), rule_(rule), nesting_(nesting) {}

    std::string run(bool masked) {
        value(masked ? Owner::Masked : Owner::Keyless, 0);
        space();
        if (pos_ != text_.size()) fail();
        return std::move(out_);
    }

  private:
    [[noreturn]] static void fail() { throw std::runtime_error("not JSON"); }

    char at() const {
        if (pos_ >= text_.size()) fail();
        return text_[pos_];
    }
    void space() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r'))
            out_ += text_[pos_++];
    }
    void copy(char expected) {
        if (at() != expected) fail();
        out_ += text_[pos_++];
    }
    // A string with its quotes, or a bare literal.
    std::string_view token() {
        const std::size_t start = pos_;
        if (at() == '"') {
            ++pos_;
            while (at() != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
            ++pos_;
        } else {
            while (pos_ < text_.size() && std::string_view(",:]} \t\r\n").find(text_[pos_]) ==
                                              std::string_view::npos)
                ++pos_;
        }
        if (pos_ == start || pos_ > text_.size()) fail();
        return text_.substr(start, pos_ - start);
    }
    static std::string decoded(std::string_view token) {
        if (token.front() != '"') return std::string(token);
        JsonReader reader(token);
        return std::string(reader.readText());
    }
    void writeString(std::string_view value) {
        JsonWriter writer(out_);
        writer.string(value);
    }

    void value(Owner owner, int depth) {
        if (depth > JsonReader::kMaxDepth) fail();
        space();
        const char c = at();
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            out_ += text_[pos_++];
            for (;;) {
                space();
                if (at() == close) break;
                Owner member = owner;
                if (c == '{') {
                    const std::string_view key = token();
                    out_.append(key);
                    member = owner != Owner::Masked && !rule_.masks(decoded(key)) ? Owner::Readable
                                                                                  : Owner::Masked;
                    space();
                    copy(':');
                }
                value(member, depth + 1);
                space();
                if (at() != ',') break;
                copy(',');
            }
            copy(close);
            return;
        }
        const std::string_view raw = token();
        // A flag or an absent value says nothing of a person.
        if (raw == "null" || raw == "true" || raw == "false") {
            out_.append(raw);
            return;
        }
        // The lenient reader takes bare words; a text holding one is not JSON a peer sent.
        if (raw.front() != '"' && !isNumber(raw)) fail();
        const std::string text = decoded(raw);
        if (isMarker(text)) {
            out_.append(raw);
            return;
        }
        if (owner != Owner::Readable) {
            writeString(LogMask::maskedValue(text));
            return;
        }
        if (raw.front() != '"') {
            out_.append(raw);
            return;
        }
        // A string may hold a JSON text, an echo of a request or an encoded image.
        const std::string shown = maskedText(text, rule_, nesting_ + 1);
        if (shown == text) {
            out_.append(raw);
        } else {
            writeString(shown);
        }
    }

    std::string_view text_;
    const Rule& rule_;
    int nesting_;
    std::size_t pos_ = 0;
    std::string out_;
};

}  // namespace

std::optional<std::string> rewritten(std::string_view text, const Rule& rule, int nesting,
                                     bool masked) {
    if (nesting > kMaxNesting) return std::nullopt;
    try {
        JsonReader in(text);
        in.skipValue();
        in.expectEnd();
        return LayoutRewrite(text, rule, nesting).run(masked);
    } catch (...) {
        return std::nullopt;
    }
}

std::size_t closingOf(std::string_view text, std::size_t start) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0) return i + 1;
        }
    }
    return std::string_view::npos;
}

bool structured(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

}  // namespace tarvo::platform::logmask
