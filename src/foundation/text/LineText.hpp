#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/Failure.hpp"

namespace tarvo::foundation::text {

// A diagnostic text is the library's own words plus values. The words are a literal in the
// library's source, checked when it compiles; every value is outside data unless its type says
// the library made it. An outside value is never shown: it shows as its length and a short
// keyed hash ("<14 bytes #3fa9>", the key random per process), so one value can be followed
// across lines without being read. What a value's type shows:
//   integers, floating-point numbers, bools   as written: counts, sizes, statuses, durations
//   Shown (shown(text))                        as written: names from the library's own tables,
//                                              ids and hashes it made, its measurements
//   ShownWhenMade (shownWhenMade(made, text))  as written when `made`, else hidden
//   MadeUrl (madeUrl(url))                     a URL made of the host's settings and the
//                                              library's paths: as written, but without the
//                                              user-info a setting may carry; hidden when
//                                              the HTTP client would not read it; the same
//                                              in a plain text
//   Token (token(text))                        as written when a short token (at most 64 bytes
//                                              of letters, digits and "_-.:", no more than
//                                              four digits in all), else hidden
//   Json (json(text))                          outside JSON with its keys and layout; values
//                                              hidden but short tokens, true, false and null
//                                              under keys known to carry no personal data
//   Json (json(text, made))                    JSON the library wrote of its records: the
//                                              same, but the members it made itself (keys
//                                              `made`, of the outermost object or of the
//                                              outermost array's objects) shown as written
//   Failure                                    its type, then its shown message if the library
//                                              made one, else its message hidden
//   FailureMessage (messageOf(failure))        the same without the type; "null" for none
//   std::optional<T>                           "null", or T's form
//   every text (std::string, string_view, const char*)   hidden
// Control characters in shown text are written as escapes ("\n"), so no text starts a line of
// its own.

inline constexpr std::size_t kMaxShownBytes = 16 * 1024;

namespace detail {
// Not constexpr: reaching it while checking a format at compile time is the compile error.
void valueCountDiffersFromPlaceholders();

// The bytes that may begin a control character: C0 controls, DEL and the lead bytes of the C1
// controls (0xC2) and of the line and paragraph separators (0xE2).
inline constexpr std::array<bool, 256> kMayBeginControl = [] {
    std::array<bool, 256> table{};
    for (unsigned c = 0; c < 0x20; ++c) table[c] = true;
    table[0x7f] = table[0xC2] = table[0xE2] = true;
    return table;
}();

constexpr bool mayHoldControls(std::string_view words) {
    for (const char c : words)
        if (kMayBeginControl[static_cast<unsigned char>(c)]) return true;
    return false;
}

constexpr std::size_t placeholders(std::string_view words) {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == '{' && words[i + 1] == '}') ++count, ++i;
    return count;
}
}  // namespace detail

// The words of a text with one "{}" per value; every other character, braces included, is
// written as it stands. Only a constant can be one: a runtime string does not compile as a
// text's words, so it can only be passed as a value, where it is hidden.
template <class... Args>
class Format {
  public:
    template <class S>
        requires std::is_convertible_v<const S&, std::string_view>
    consteval Format(const S& words)  // NOLINT: implicit by design
        : words_(words), mayHoldControls_(detail::mayHoldControls(words_)) {
        if (detail::placeholders(words_) != sizeof...(Args))
            detail::valueCountDiffersFromPlaceholders();
    }
    constexpr std::string_view words() const { return words_; }
    // False when the words hold no byte that could begin a control character, so a line can
    // take them without looking for one (found when the library compiles).
    constexpr bool mayHoldControls() const { return mayHoldControls_; }

  private:
    std::string_view words_;
    bool mayHoldControls_;
};

// Text the library made and shows as it is.
struct Shown {
    std::string_view text;
};
// Outside text shown only when it is a short token.
struct Token {
    std::string_view text;
};
// Outside JSON: keys and layout shown, values hidden but readable short tokens and the
// members named in `made`.
struct Json {
    std::string_view text;
    std::span<const std::string_view> made;
};
// A failure's message alone ("null" when it has none), shown as the failure shows it.
struct FailureMessage {
    const Failure& failure;
};
// Text one site prints whichever side chose it (a request's id): shown as written when the
// library made it, else hidden like any outside text.
struct ShownWhenMade {
    std::string_view text;
    bool made;
};
// A URL the library made of the host's settings and its own paths. A base URL may carry a
// user and a password ("https://user:secret@host"): they are left out wherever it shows, and
// a URL the HTTP client would not read, whose user-info cannot be told apart, shows as an
// outside value.
struct MadeUrl {
    std::string_view text;
};
inline Shown shown(std::string_view text) { return {text}; }
inline MadeUrl madeUrl(std::string_view url) { return {url}; }
inline ShownWhenMade shownWhenMade(bool made, std::string_view text) { return {text, made}; }
inline FailureMessage messageOf(const Failure& failure) { return {failure}; }
inline Token token(std::string_view text) { return {text}; }
inline Json json(std::string_view text) { return {text, {}}; }
// JSON the library wrote whose records' members named in `made` hold only values it made.
inline Json json(std::string_view text, std::span<const std::string_view> made) {
    return {text, made};
}
// Outside JSON that may be absent: its shape, or "null".
inline std::optional<Json> jsonOrNull(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return json(*text);
}

// Whether `text` is a short token: 1 to 64 bytes of ASCII letters, digits and "_-.:", with no
// more than four digits in all, whatever stands between them ("55-3322-1100" and "15ENE1990"
// are no tokens; "E500", "1.2.3" and "v10.2-rc1" are).
bool isShortToken(std::string_view text);
// `url` around its authority's user-info, read as the library's HTTP client reads a URL: what
// comes before the user-info (scheme, ":" and slashes) and what follows its "@" (host, port,
// path, query, fragment); `url` whole and an empty rest when it has none. Nothing when the
// client would not read `url` as an http(s) URL: then where its user-info ends is unknown.
std::optional<std::pair<std::string_view, std::string_view>> aroundUserInfo(std::string_view url);
// Whether two texts are equal without regard to the case of ASCII letters.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// Whether a JSON member of this name may show a short token: the last dot-separated part of
// the name, without regard to case, is one of the few keys known to carry no personal data.
bool isReadableKey(std::string_view member);
// The keys whose members may show a short token.
std::span<const std::string_view> readableKeys();

// A text being made: the first `keep` bytes are kept, the rest only counted, so a text of any
// size costs its length and no more memory than it keeps.
class LineText {
  public:
    explicit LineText(std::size_t keep = kMaxShownBytes) : keep_(keep) { out_.reserve(160); }

    // The library's words or a value it made: control characters escaped.
    void words(std::string_view text);
    // Words known to hold no control character.
    void plainWords(std::string_view text) { put(text); }
    // An outside value: "<N bytes #hhhh>", or "<0 bytes>".
    void outside(std::string_view value);
    // Outside JSON keeping its shape; a text that is not JSON is one outside value. Members
    // named in `made` show as written (see Json).
    void json(std::string_view text, std::span<const std::string_view> made = {});
    // An outside token, shown when it is a short token.
    void token(std::string_view text);
    // Text already in its shown form: `kept` its first bytes, `size` its full length.
    void shownForm(std::string_view kept, std::size_t size);

    // The full length of the text made, kept or not.
    std::size_t size() const { return size_; }
    // Its first bytes, at most `keep`, without the note a cut adds.
    const std::string& kept() const { return out_; }
    // The text, cut when longer than `keep` at a whole UTF-8 character and followed by
    // "... (N bytes)", N its full length.
    std::string finish() &&;

  private:
    friend class JsonShape;
    // Appends text that needs no escaping.
    void put(std::string_view text);
    void put(char c);

    std::string out_;
    std::size_t size_ = 0;
    std::size_t keep_;
};

// A value's shown form, made once: an outside text printed again and again (a cached list's
// JSON) is masked the first time and then copied into each line.
class ShownValue {
  public:
    template <class T>
    explicit ShownValue(const T& value);
    std::string_view kept() const { return kept_; }
    std::size_t size() const { return size_; }

  private:
    std::string kept_;
    std::size_t size_ = 0;
};

// How each kind of value adds itself to a shown text and to a plain one (its text as it is,
// for a failure's message that a host reads).
inline void appendShown(LineText& line, std::string_view value) { line.outside(value); }
inline void appendShown(LineText& line, const std::string& value) { line.outside(value); }
inline void appendShown(LineText& line, const char* value) {
    if (value) line.outside(value);
    else line.words("null");
}
inline void appendShown(LineText& line, Shown value) { line.words(value.text); }
inline void appendShown(LineText& line, ShownWhenMade value) {
    if (value.made) line.words(value.text);
    else line.outside(value.text);
}
inline void appendShown(LineText& line, Token value) { line.token(value.text); }
void appendShown(LineText& line, MadeUrl value);
inline void appendShown(LineText& line, Json value) { line.json(value.text, value.made); }
inline void appendShown(LineText& line, bool value) { line.words(value ? "true" : "false"); }
template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
void appendShown(LineText& line, T value) {
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line.words(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}
void appendShown(LineText& line, const Failure& failure);
void appendShown(LineText& line, FailureMessage message);
void appendShown(LineText& line, const ShownValue& value);
void appendShown(LineText& line, const void* address);
template <class T>
void appendShown(LineText& line, const std::optional<T>& value) {
    if (value) appendShown(line, *value);
    else line.words("null");
}

inline void appendPlain(std::string& text, std::string_view value) { text += value; }
inline void appendPlain(std::string& text, const char* value) { text += value ? value : "null"; }
inline void appendPlain(std::string& text, Shown value) { text += value.text; }
inline void appendPlain(std::string& text, ShownWhenMade value) { text += value.text; }
inline void appendPlain(std::string& text, Token value) { text += value.text; }
// A URL's user-info reaches no reader: the host reading a failure sees the URL as a line does.
void appendPlain(std::string& text, MadeUrl value);
inline void appendPlain(std::string& text, Json value) { text += value.text; }
inline void appendPlain(std::string& text, bool value) { text += value ? "true" : "false"; }
template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
void appendPlain(std::string& text, T value) {
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}
inline void appendPlain(std::string& text, const Failure& failure) { text += failure.text(); }
inline void appendPlain(std::string& text, FailureMessage message) {
    text += message.failure.messageOrNull();
}
template <class T>
void appendPlain(std::string& text, const std::optional<T>& value) {
    if (value) appendPlain(text, *value);
    else text += "null";
}

// Calls `onWords` with each run of the words between placeholders and `onValue` with each value,
// in the order of the text.
template <class OnWords, class OnValue, class... Args>
void interleave(std::string_view words, OnWords onWords, [[maybe_unused]] OnValue onValue,
                const Args&... args) {
    std::size_t start = 0;
    [[maybe_unused]] auto next = [&] {
        const auto at = words.find("{}", start);
        onWords(words.substr(start, at - start));
        start = at + 2;
    };
    ((next(), onValue(args)), ...);
    onWords(words.substr(start));
}

// Adds the words with each value in its shown form.
template <class... Args>
void appendLine(LineText& line, Format<std::type_identity_t<Args>...> format, const Args&... args) {
    interleave(
        format.words(),
        [&](std::string_view piece) {
            if (format.mayHoldControls()) line.words(piece);
            else line.plainWords(piece);
        },
        [&](const auto& value) { appendShown(line, value); }, args...);
}

// The words with each value in its shown form, cut at kMaxShownBytes.
template <class... Args>
std::string shownText(Format<std::type_identity_t<Args>...> format, const Args&... args) {
    LineText line;
    appendLine<Args...>(line, format, args...);
    return std::move(line).finish();
}

// The words with each value as it is: text for a reader the value belongs to (a host reading a
// failure), never for a log line.
template <class... Args>
std::string plainText(Format<std::type_identity_t<Args>...> format, const Args&... args) {
    std::string text;
    interleave(
        format.words(), [&](std::string_view piece) { text += piece; },
        [&](const auto& value) { appendPlain(text, value); }, args...);
    return text;
}

template <class T>
ShownValue::ShownValue(const T& value) {
    LineText line;
    appendShown(line, value);
    size_ = line.size();
    kept_ = line.kept();
}

// The value of a member of outside data, a JSON member's or a record field's: as written when
// the member's name is readable and the value a short token (true, false and null are), else
// hidden.
inline void appendMemberValue(LineText& line, bool readable, std::string_view value) {
    if (readable && isShortToken(value)) line.plainWords(value);
    else line.outside(value);
}

// Outside data written member by member, as a record's text form is ("Name(f=v, ...)"): each
// member's value shows as the value of a JSON member of that name shows in json().
class MemberText {
  public:
    explicit MemberText(LineText& line) : line_(line) {}
    // The library's words around the members: record names, brackets, separators.
    void words(std::string_view text) { line_.words(text); }
    // A member name the library declared.
    void name(std::string_view member) {
        readable_ = isReadableKey(member);
        line_.words(member);
    }
    // A member name from outside (a map's key): shown when a short token, as JSON keys are.
    void key(std::string_view member) {
        readable_ = isReadableKey(member);
        line_.token(member);
    }
    // The value of the member named last.
    void value(std::string_view text) { appendMemberValue(line_, readable_, text); }
    // A value of the member named last that carries nothing of a person whatever the member
    // ("null", "true", "false"): shown as written.
    void literal(std::string_view text) { line_.plainWords(text); }

  private:
    LineText& line_;
    bool readable_ = false;
};

}  // namespace tarvo::foundation::text
