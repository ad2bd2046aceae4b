#include "platform/LogMask.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/json/JsonReader.hpp"
#include "foundation/json/JsonWriter.hpp"

namespace tarvo::platform {

namespace {

using foundation::json::JsonReader;
using foundation::json::JsonWriter;
using Keys = LogMask::Keys;

// Every member a log line must not show, whatever text carries it.
constexpr std::string_view kPersonalData[] = {
    // Credentials, codes and tokens.
    "password", "newPassword", "previousPassword", "temporalPassword", "confirmationCode", "nip",
    "pin", "otp", "value", "access_token", "refresh_token", "id_token", "accessToken",
    "refreshToken", "idToken", "tokenSession", "token", "Authorization", "Auhtorization",
    "x-api-key", "getToken", "answer",
    // Identity numbers and the voter card's fields.
    "CURP", "RFC", "INE", "claveElector", "registro", "vigencia", "emision", "codigoValidacion",
    "cic", "seccion", "sexo", "genderKey", "gendervalue",
    // Names.
    "name", "names", "nombre", "nombres", "secondName", "fathersName", "mothersName", "firstName",
    "middleName", "lastName", "fullName", "displayName", "givenName", "familyName", "surname",
    "surnames", "apellido", "primerApellido", "segundoApellido", "apellidoPaterno",
    "apellidoMaterno", "alias",
    // Birth.
    "birthDate", "fechaNacimiento", "dateOfBirth", "birthday", "birthPlace",
    // Phone, e-mail and the user names made of them.
    "phone", "phoneNumber", "phone_number", "phoneNumbers", "msisdn", "mdn", "mnd", "mobile",
    "telefono", "celular", "destination", "email", "emailAddress", "correo", "user", "username",
    "userName",
    // Address.
    "address", "street", "calle", "colonia", "neighborhood", "city", "ciudad", "municipio",
    "localidad", "estado", "postalCode", "zipCode", "codigoPostal", "externalNumber",
    "internalNumber", "domicilio",
    // Contacts and coordinates.
    "contacts", "contact", "contactos", "latitude", "longitude", "lat", "lng", "lon",
    "originLatitude", "originLongitude", "destinationLatitude", "destinationLongitude",
    "coordinates",
    // Images.
    "profileImage", "image", "photo", "picture", "imagen", "foto", "base64",
    // Payment data.
    "reference", "referencia", "refNumber", "cardNumber", "contractNumber", "accountNumber",
    "clabe", "dataPayment"};
// Resources whose data is a credential.
constexpr std::string_view kSecretResources[] = {"getToken"};

// Strings hold JSON texts that hold strings: a few levels are all a peer ever sends.
constexpr int kMaxNesting = 8;
// A plain text is searched for this many JSON values at most.
constexpr int kMaxEmbeddedValues = 16;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

template <class List>
bool names(const List& keys, std::string_view member) {
    const auto dot = member.rfind('.');
    const std::string_view last = dot == std::string_view::npos ? member : member.substr(dot + 1);
    return std::any_of(std::begin(keys), std::end(keys), [&](std::string_view key) {
        return equalsIgnoringCase(key, member) || equalsIgnoringCase(key, last);
    });
}

// Whether `text` mentions one of the keys anywhere, ignoring case.
bool mentions(Keys keys, std::string_view text) {
    return std::any_of(std::begin(keys), std::end(keys), [&](std::string_view key) {
        return std::search(text.begin(), text.end(), key.begin(), key.end(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               }) != text.end();
    });
}

// Which members a rewrite masks: the personal data, and the caller's further keys.
struct Rule {
    Keys extra{};
    bool resourcesOnly = false;  // boot information: only secret resources beyond the data
    bool secret(std::string_view member) const {
        return names(kPersonalData, member) || names(extra, member) ||
               (resourcesOnly && names(kSecretResources, member));
    }
};

bool isBase64Character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=' ||
           c == '-' || c == '_';
}

// An image or other encoded payload: a data URL, or a long run of base64 characters that mixes
// capitals, small letters and digits and keeps switching between them (names and ids, even
// long ones made of words, switch a few times only).
bool isEncodedPayload(std::string_view text) {
    if (text.starts_with("data:") && text.find(";base64,") != std::string_view::npos) return true;
    if (text.size() < 32) return false;
    enum class Kind { None, Upper, Lower, Digit };
    Kind last = Kind::None;
    std::size_t switches = 0;
    bool upper = false, lower = false, digit = false;
    for (const char c : text) {
        if (!isBase64Character(c) && c != '.') return false;
        const auto u = static_cast<unsigned char>(c);
        const Kind kind = std::isupper(u)   ? Kind::Upper
                          : std::islower(u) ? Kind::Lower
                          : std::isdigit(u) ? Kind::Digit
                                            : Kind::None;
        if (kind == Kind::None) continue;
        upper = upper || kind == Kind::Upper;
        lower = lower || kind == Kind::Lower;
        digit = digit || kind == Kind::Digit;
        if (last != Kind::None && kind != last) ++switches;
        last = kind;
    }
    return upper && lower && digit && switches >= std::max<std::size_t>(6, text.size() / 8);
}

bool structured(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

std::string maskedText(std::string_view text, const Rule& rule, int nesting);

// One JSON text copied byte for byte but for the values it masks, so that its spacing and
// every value it keeps stay as written. The text has been read as JSON already; anything
// unexpected throws.
class LayoutRewrite {
  public:
    LayoutRewrite(std::string_view text, const Rule& rule, int nesting)
        : text_(text), rule_(rule), nesting_(nesting) {}

    std::string run() {
        value(false, 0);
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

    void value(bool secret, int depth) {
        if (depth > JsonReader::kMaxDepth) fail();
        space();
        const char c = at();
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            out_ += text_[pos_++];
            for (;;) {
                space();
                if (at() == close) break;
                bool member = secret;
                if (c == '{') {
                    const std::string_view key = token();
                    out_.append(key);
                    member = secret || rule_.secret(decoded(key));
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
        if (raw == "null") {
            out_.append(raw);
            return;
        }
        const std::string text = decoded(raw);
        if (secret) {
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

// The JSON text with the rule's members masked, everything else as written; absent when it is
// not JSON.
std::optional<std::string> rewritten(std::string_view text, const Rule& rule, int nesting) {
    if (nesting > kMaxNesting) return std::nullopt;
    try {
        JsonReader in(text);
        in.skipValue();
        in.expectEnd();
        return LayoutRewrite(text, rule, nesting).run();
    } catch (...) {
        return std::nullopt;
    }
}

// Where the JSON object or array that opens at `start` closes (one past its last bracket), by
// bracket counting outside strings; npos when it does not close.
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

bool isEmailCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '%' ||
           c == '+' || c == '-';
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// An identity number written as one word: a run of capitals and digits as long as a CURP, an
// RFC or a voter key (twelve and more), with at least four letters and six digits.
bool isIdentityNumber(std::string_view run) {
    if (run.size() < 12 || run.size() > 20) return false;
    int letters = 0, digits = 0;
    for (const char c : run) {
        if (std::isupper(static_cast<unsigned char>(c))) {
            ++letters;
        } else if (isDigit(c)) {
            ++digits;
        } else {
            return false;
        }
    }
    return letters >= 4 && digits >= 6;
}

// `run` with its runs of ten and more digits (phone and card numbers) masked.
void appendMaskedDigitRuns(std::string& out, std::string_view run) {
    std::size_t i = 0;
    while (i < run.size()) {
        std::size_t end = i;
        while (end < run.size() && isDigit(run[end])) ++end;
        if (end - i >= 10) {
            out += LogMask::maskedValue(run.substr(i, end - i));
        } else {
            if (end == i) ++end;
            out.append(run.substr(i, end - i));
        }
        i = end;
    }
}

bool isCapitalOrDigit(char c) { return std::isupper(static_cast<unsigned char>(c)) || isDigit(c); }

// `word` with its identity numbers and its phone and card numbers (ten and more digits, with a
// leading "+") masked.
void appendMaskedNumbers(std::string& out, std::string_view word) {
    std::size_t i = 0;
    while (i < word.size()) {
        std::size_t end = i;
        if (isCapitalOrDigit(word[i])) {
            while (end < word.size() && isCapitalOrDigit(word[end])) ++end;
            const std::string_view run = word.substr(i, end - i);
            if (isIdentityNumber(run)) {
                out += LogMask::maskedValue(run);
            } else {
                appendMaskedDigitRuns(out, run);
            }
        } else if (word[i] == '+' && i + 1 < word.size() && isDigit(word[i + 1])) {
            end = i + 1;
            while (end < word.size() && isDigit(word[end])) ++end;
            if (end - i - 1 >= 10) {
                out += LogMask::maskedValue(word.substr(i, end - i));
            } else {
                out.append(word.substr(i, end - i));
            }
        } else {
            out += word[i];
            end = i + 1;
        }
        i = end;
    }
}

// Plain text, a piece at a time: `"key":value` and `key=value` pairs of secret keys, e-mail
// addresses, tokens and encoded payloads, identity numbers and long digit runs are masked; the
// rest is copied.
void appendMaskedWords(std::string& out, std::string_view text, const Rule& rule) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A quoted key followed by a colon: the value after it, quoted or bare.
        if (c == '"') {
            const auto close = text.find('"', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view key = text.substr(i + 1, close - i - 1);
                std::size_t at = close + 1;
                while (at < text.size() && text[at] == ' ') ++at;
                if (at < text.size() && text[at] == ':' && rule.secret(key)) {
                    ++at;
                    while (at < text.size() && text[at] == ' ') ++at;
                    const bool quoted = at < text.size() && text[at] == '"';
                    std::size_t end = quoted ? at + 1 : at;
                    while (end < text.size() &&
                           (quoted ? text[end] != '"'
                                   : text[end] != ',' && text[end] != '}' && text[end] != ' '))
                        end += quoted && text[end] == '\\' ? 2 : 1;
                    end = std::min(end, text.size());
                    const std::size_t from = quoted ? at + 1 : at;
                    out.append(text.substr(i, at - i));
                    out += '"' + LogMask::maskedValue(text.substr(from, end - from)) + '"';
                    i = quoted ? std::min(end + 1, text.size()) : end;
                    continue;
                }
            }
        }
        if (!isBase64Character(c) && c != '.' && c != '@' && c != '%') {
            out += c;
            ++i;
            continue;
        }
        // One word: letters, digits and the characters of tokens and e-mail addresses.
        std::size_t end = i;
        while (end < text.size() && (isBase64Character(text[end]) || text[end] == '.' ||
                                     text[end] == '@' || text[end] == '%'))
            ++end;
        // A full stop after a word ends the sentence, not the word.
        while (end > i + 1 && text[end - 1] == '.') --end;
        std::string_view word = text.substr(i, end - i);
        // A form pair: key=value.
        if (const auto equals = word.find('='); equals != std::string_view::npos && equals > 0 &&
                                                 rule.secret(word.substr(0, equals))) {
            out.append(word.substr(0, equals + 1));
            out += LogMask::maskedValue(word.substr(equals + 1));
        } else if (const auto at = word.find('@');
                   at != std::string_view::npos && at > 0 &&
                   word.find('.', at) != std::string_view::npos &&
                   std::all_of(word.begin(), word.end(),
                               [](char x) { return isEmailCharacter(x) || x == '@'; })) {
            out += LogMask::maskedValue(word);
        } else if (isEncodedPayload(word)) {
            out += LogMask::lengthOnly(word);
        } else {
            appendMaskedNumbers(out, word);
        }
        i = end;
    }
}

// Outside text: JSON rewritten; other text with its JSON values rewritten in place and its
// words masked.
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

// The length of the control character at `i`, 0 when there is none: C0 controls and DEL, the
// C1 controls (U+0080..U+009F) and the line and paragraph separators (U+2028, U+2029).
std::size_t controlAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
    };
    const unsigned c = byte(i);
    if (c < 0x20 || c == 0x7f) return 1;
    if (c == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) return 2;
    if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) return 3;
    return 0;
}

// The bytes controlAt can answer other than 0 for: C0 controls, DEL and the lead bytes of the
// C1 controls (0xC2) and of the two separators (0xE2).
constexpr std::array<bool, 256> kMayBeginControl = [] {
    std::array<bool, 256> table{};
    for (unsigned c = 0; c < 0x20; ++c) table[c] = true;
    table[0x7f] = table[0xC2] = table[0xE2] = true;
    return table;
}();

// Whether any of the sixteen bytes at `bytes` is one of those.
bool mayBeginControlIn16(const char* bytes) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i c0 = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1f)), v);  // bytes <= 0x1f
    const __m128i others =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x7f)),
                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xC2))),
                                  _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xE2)))));
    return _mm_movemask_epi8(_mm_or_si128(c0, others)) != 0;
#else
    bool any = false;
    for (int k = 0; k < 16; ++k) any |= kMayBeginControl[static_cast<unsigned char>(bytes[k])];
    return any;
#endif
}

// The code point of a control character of `length` bytes at `i`.
unsigned codePointAt(std::string_view text, std::size_t i, std::size_t length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (length == 1) return byte(i);
    if (length == 2) return byte(i + 1);
    return byte(i + 2) == 0xA8 ? 0x2028 : 0x2029;
}

}  // namespace

std::string LogMask::maskedValue(std::string_view secret) {
    if (secret.empty()) return "";
    return "<secret, " + std::to_string(secret.size()) + " bytes>";
}

std::string LogMask::lengthOnly(std::string_view text) {
    return "<" + std::to_string(text.size()) + " bytes>";
}

std::string LogMask::masked(std::string_view text) { return maskedText(text, Rule{}, 0); }

std::string LogMask::maskedJson(std::string_view text, Keys keys) {
    if (!structured(text) && mentions(keys, text)) return maskedValue(text);
    return maskedText(text, Rule{keys}, 0);
}

std::string LogMask::maskedProfile(std::string_view text) { return masked(text); }

std::string LogMask::maskedBody(std::string_view text) {
    if (!structured(text)) return lengthOnly(text);
    if (auto out = rewritten(text, Rule{}, 0)) return *out;
    return lengthOnly(text);
}

std::string LogMask::maskedBootInformation(std::string_view text) {
    if (text.empty()) return "";
    if (!structured(text)) return lengthOnly(text);
    if (auto out = rewritten(text, Rule{{}, true}, 0)) return *out;
    return lengthOnly(text);
}

bool LogMask::hasControlCharacters(std::string_view text) {
    // Every line passes here, some of them 16 KB long: sixteen bytes at a time are passed over
    // while none of them may begin a control character, any other byte with one look-up.
    for (std::size_t i = 0; i < text.size();) {
        if (i + 16 <= text.size() && !mayBeginControlIn16(text.data() + i)) {
            i += 16;
            continue;
        }
        if (kMayBeginControl[static_cast<unsigned char>(text[i])] && controlAt(text, i) != 0) {
            return true;
        }
        ++i;
    }
    return false;
}

std::string LogMask::oneLine(std::string_view text) {
    if (!hasControlCharacters(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = controlAt(text, i);
        if (length == 0) {
            out += text[i++];
            continue;
        }
        switch (const unsigned code = codePointAt(text, i, length)) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", code);
                out += escape;
            }
        }
        i += length;
    }
    return out;
}

}  // namespace tarvo::platform
