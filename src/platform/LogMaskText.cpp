#include <string>

#include "platform/LogMaskParts.hpp"
#include "platform/LogMaskShapes.hpp"

namespace tarvo::platform::logmask {

namespace {

// A plain text is searched for this many JSON values at most.
constexpr int kMaxEmbeddedValues = 16;

bool isKeyCharacter(char c) { return isAlnum(c) || c == '_' || c == '.' || c == '-'; }

// Where the key of a `key=value` pair that starts at `i` ends (at its '='), 0 when no pair
// starts there. A label and a colon is the library's own way of naming what follows, not a
// form an outside text comes in, so it stays as written.
std::size_t keyEnd(std::string_view text, std::size_t i) {
    if (i >= text.size() || !(isLetter(text[i]) || text[i] == '_')) return 0;
    if (i > 0 && (isAlnum(text[i - 1]) || text[i - 1] == '_' || text[i - 1] == '.')) return 0;
    std::size_t k = i;
    while (k < text.size() && isKeyCharacter(text[k])) ++k;
    if (k >= text.size() || text[k - 1] == '.' || text[k - 1] == '-') return 0;
    return text[k] == '=' ? k : 0;
}

// Where the URL that starts at `i` ("scheme://host/path") ends, before its query; 0 when none
// starts there.
std::size_t urlEnd(std::string_view text, std::size_t i) {
    std::size_t k = i;
    while (k < text.size() && isLetter(text[k])) ++k;
    if (k == i || text.substr(k, 3) != "://") return 0;
    while (k < text.size() && text[k] != '?' && text[k] != '#' && text[k] != ' ' &&
           text[k] != '"' && text[k] != '\'' && text[k] != '<' && text[k] != '>')
        ++k;
    return k;
}

// Where the value of a pair that starts at `from` ends: at the bracket that closes the form
// around the pair (a record's ')', a map's '}'), at a form's '&', or where the next pair of the
// same form begins (", key="). A value runs over spaces and commas otherwise: a name
// or an address is all of it.
std::size_t valueEnd(std::string_view text, std::size_t from) {
    int depth = 0;
    for (std::size_t j = from; j < text.size(); ++j) {
        const char c = text[j];
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (depth-- == 0) return j;
        } else if (depth == 0 && c == '&') {
            return j;
        } else if (depth == 0 && (c == ',' || c == ' ' || c == ';')) {
            std::size_t next = j;
            while (next < text.size() && (text[next] == ',' || text[next] == ' ' || text[next] == ';'))
                ++next;
            if (keyEnd(text, next) != 0) return j;
        }
    }
    return text.size();
}

// Masks a pair's value: a flag, an absent value or a marker stays, a JSON value keeps its
// layout with every value in it masked, anything else shows its length (in quotes when it
// stands for a JSON value).
void appendMaskedValue(std::string& out, std::string_view value, const Rule& rule, bool quoted) {
    if (value == "true" || value == "false" || value == "null" || isMarker(value)) {
        out.append(value);
    } else if (auto json = structured(value) ? rewritten(value, rule, 0, true) : std::nullopt) {
        out += *json;
    } else if (quoted) {
        out += '"' + LogMask::maskedValue(value) + '"';
    } else {
        out += LogMask::maskedValue(value);
    }
}

// A quoted key and a colon (JSON cut short, or quoted pairs in a sentence) at `i`: the pair
// copied with its value masked when the rule masks the key; `i` is moved past what was
// written. False when no such pair starts at `i` or its value stays readable.
bool appendQuotedPair(std::string& out, std::string_view text, std::size_t& i, const Rule& rule) {
    const auto close = text.find('"', i + 1);
    if (close == std::string_view::npos) return false;
    std::size_t at = close + 1;
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size() || text[at] != ':' || !rule.masks(text.substr(i + 1, close - i - 1)))
        return false;
    ++at;
    while (at < text.size() && text[at] == ' ') ++at;
    out.append(text.substr(i, at - i));
    std::size_t end = at;
    if (at < text.size() && text[at] == '"') {
        ++end;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        end = std::min(end, text.size());
        appendMaskedValue(out, text.substr(at + 1, end - at - 1), rule, true);
        i = std::min(end + 1, text.size());
        return true;
    }
    if (at < text.size() && (text[at] == '{' || text[at] == '[')) {
        end = closingOf(text, at);  // cut short: the rest of the line is the value
        if (end == std::string_view::npos) end = text.size();
    } else {
        while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' &&
               text[end] != ' ')
            ++end;
    }
    if (end > at) appendMaskedValue(out, text.substr(at, end - at), rule, true);
    i = end;
    return true;
}

bool isWordCharacter(char c) { return isBase64Character(c) || c == '.' || c == '@' || c == '%'; }

// Plain text, a piece at a time: pairs of keys the rule masks have their whole value masked,
// e-mail addresses, tokens and encoded payloads, identity numbers, phone and card numbers,
// dates and coordinates are masked wherever they stand; the rest is copied.
void appendMaskedWords(std::string& out, std::string_view text, const Rule& rule) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && appendQuotedPair(out, text, i, rule)) continue;
        const bool starts = i == 0 || !(isAlnum(text[i - 1]) || text[i - 1] == '_');
        // An address stays readable but for the numbers in its path; its query is pairs.
        if (const auto end = starts ? urlEnd(text, i) : 0; end != 0) {
            appendMaskedNumbers(out, text.substr(i, end - i));
            i = end;
            continue;
        }
        if (starts && (isDigit(c) || c == '+' || c == '-' || c == '(')) {
            if (const auto end = numberEnd(text, i); end != std::string_view::npos) {
                out += LogMask::maskedValue(text.substr(i, end - i));
                i = end;
                continue;
            }
        }
        // A word begins with a letter, a digit or an underscore; signs before it stay.
        if (!isWordCharacter(c) || !(isAlnum(c) || c == '_')) {
            out += c;
            ++i;
            continue;
        }
        // One word: letters, digits and the characters of tokens and e-mail addresses.
        std::size_t end = i;
        while (end < text.size() && isWordCharacter(text[end])) ++end;
        // A full stop after a word ends the sentence, not the word.
        while (end > i + 1 && text[end - 1] == '.') --end;
        const std::string_view word = text.substr(i, end - i);
        if (isEncodedPayload(word)) {
            out += LogMask::lengthOnly(word);
        } else if (const auto key = keyEnd(text, i); key != 0) {
            // A pair: the key and its sign ("=", or the "==" and "===" of the library's labels),
            // then the value, masked whole or searched like the rest of the line. A sign with
            // a blank or nothing after it has no value: the words after it are a sentence.
            const std::string_view name = text.substr(i, key - i);
            std::size_t sign = key;
            while (sign < text.size() && text[sign] == '=') ++sign;
            out.append(text.substr(i, sign - i));
            i = sign;
            // A value masked where the line was made stays, and the line goes on after it.
            if (const auto marker = markerAt(text.substr(i)); marker != 0) {
                out.append(text.substr(i, marker));
                i += marker;
            } else if (i < text.size() && text[i] != ' ' && rule.masks(name)) {
                const std::size_t stop = valueEnd(text, i);
                appendMaskedValue(out, text.substr(i, stop - i), rule, false);
                i = stop;
            }
            continue;
        } else if (isEmailAddress(word)) {
            out += LogMask::maskedValue(word);
        } else {
            appendMaskedNumbers(out, word);
        }
        i = end;
    }
}

}  // namespace

// The library's own mask for a token ("********") is a marker too.
bool isMarker(std::string_view text) {
    return !text.empty() && (markerAt(text) == text.size() ||
                             text.find_first_not_of('*') == std::string_view::npos);
}

std::size_t markerAt(std::string_view text) {
    std::size_t i = 0;
    if (text.starts_with("<secret, ")) {
        i = 9;
    } else if (text.starts_with("<")) {
        i = 1;
    } else {
        return 0;
    }
    const std::size_t digits = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == digits || text.substr(i, 7) != " bytes>") return 0;
    return i + 7;
}

std::string maskedText(std::string_view text, const Rule& rule, int nesting) {
    if (text.empty()) return "";
    if (structured(text)) {
        if (auto out = rewritten(text, rule, nesting)) return *out;
    }
    if (isEncodedPayload(text)) return LogMask::lengthOnly(text);
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    int searched = 0;
    for (std::size_t i = 0; i < text.size() && searched < kMaxEmbeddedValues; ++i) {
        if (text[i] != '{' && text[i] != '[') continue;
        ++searched;
        const auto end = closingOf(text, i);
        if (end == std::string_view::npos) break;
        auto value = rewritten(text.substr(i, end - i), rule, nesting + 1);
        if (!value) continue;
        appendMaskedWords(out, text.substr(copied, i - copied), rule);
        out += *value;
        copied = end;
        i = end - 1;
    }
    appendMaskedWords(out, text.substr(copied), rule);
    return out;
}

}  // namespace tarvo::platform::logmask
