#include "platform/LogMask.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "foundation/json/JsonReader.hpp"
#include "foundation/json/JsonWriter.hpp"

namespace tarvo::platform {

namespace {

using foundation::json::JsonReader;
using foundation::json::JsonWriter;
using Keys = LogMask::Keys;

// Identity numbers, the profile photo and the security answer.
constexpr std::string_view kIdentityFields[] = {"CURP", "RFC", "INE", "profileImage", "answer"};
// A profile's identity fields and the person's names and birth date: what a profile line masks.
constexpr std::string_view kProfileFields[] = {"CURP",        "RFC",         "INE",
                                               "profileImage", "answer",     "name",
                                               "secondName",  "fathersName", "mothersName",
                                               "birthDate"};
// Everything else a request or answer of the library may carry that a log line must not show.
constexpr std::string_view kCredentials[] = {"password",
                                             "newPassword",
                                             "previousPassword",
                                             "temporalPassword",
                                             "confirmationCode",
                                             "nip",
                                             "otp",
                                             "value",
                                             "access_token",
                                             "refresh_token",
                                             "id_token",
                                             "accessToken",
                                             "refreshToken",
                                             "idToken",
                                             "tokenSession",
                                             "token",
                                             "Authorization",
                                             "Auhtorization",
                                             "x-api-key",
                                             "getToken"};
// Resources whose data is a credential.
constexpr std::string_view kSecretResources[] = {"getToken"};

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
template <class List>
bool mentions(const List& keys, std::string_view text) {
    return std::any_of(std::begin(keys), std::end(keys), [&](std::string_view key) {
        return std::search(text.begin(), text.end(), key.begin(), key.end(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               }) != text.end();
    });
}

using IsSecret = bool (*)(const void* keys, std::string_view member);

struct Rule {
    const void* keys;
    IsSecret isSecret;
    bool secret(std::string_view member) const { return isSecret(keys, member); }
};

void copyValue(JsonReader& in, JsonWriter& out, const Rule& rule, bool secret);

void copyObject(JsonReader& in, JsonWriter& out, const Rule& rule) {
    in.beginObject();
    out.beginObject();
    bool first = true;
    std::string_view key;
    while (in.nextKey(first, key)) {
        out.key(key);
        copyValue(in, out, rule, rule.secret(key));
    }
    out.endObject();
}

void copyValue(JsonReader& in, JsonWriter& out, const Rule& rule, bool secret) {
    switch (in.peek()) {
        case JsonReader::Kind::Object:
            // A secret member holding an object shows as its members, each masked.
            if (secret) {
                const Rule all{nullptr, [](const void*, std::string_view) { return true; }};
                copyObject(in, out, all);
            } else {
                copyObject(in, out, rule);
            }
            return;
        case JsonReader::Kind::Array: {
            in.beginArray();
            out.beginArray();
            bool first = true;
            while (in.nextElement(first)) copyValue(in, out, rule, secret);
            out.endArray();
            return;
        }
        case JsonReader::Kind::Null:
            in.readNull();
            out.null();
            return;
        case JsonReader::Kind::String:
            if (secret) {
                out.string(LogMask::maskedValue(in.readText()));
            } else {
                out.string(in.readText());
            }
            return;
        default: {
            std::string literal(in.readText());
            if (secret) {
                out.string(LogMask::maskedValue(literal));
            } else {
                out.raw(literal);
            }
        }
    }
}

// The JSON text rewritten with the rule's members masked; absent when it is not JSON.
std::optional<std::string> rewritten(std::string_view text, const Rule& rule) {
    try {
        std::string out;
        JsonReader in(text);
        JsonWriter writer(out);
        copyValue(in, writer, rule, false);
        in.expectEnd();
        return out;
    } catch (...) {
        return std::nullopt;
    }
}

template <class List>
Rule ruleOf(const List* keys) {
    return {keys, [](const void* k, std::string_view member) {
                return names(*static_cast<const List*>(k), member);
            }};
}

bool knownSecret(const void*, std::string_view member) {
    return names(kIdentityFields, member) || names(kCredentials, member);
}

// Whether the text can only be a JSON object or array: the lenient reader would take a bare
// word for a value, and a bare word is no body to show.
bool structured(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

}  // namespace

std::string LogMask::maskedValue(std::string_view secret) {
    if (secret.empty()) return "";
    return "<secret, " + std::to_string(secret.size()) + " bytes>";
}

std::string LogMask::lengthOnly(std::string_view text) {
    return "<" + std::to_string(text.size()) + " bytes>";
}

std::string LogMask::maskedJson(std::string_view text, Keys keys) {
    if (auto out = rewritten(text, ruleOf(&keys))) return *out;
    if (mentions(keys, text)) return maskedValue(text);
    return std::string(text);
}

std::string LogMask::maskedProfile(std::string_view text) {
    if (auto out = rewritten(text, ruleOf(&kProfileFields))) return *out;
    if (mentions(kProfileFields, text)) return maskedValue(text);
    return std::string(text);
}

std::string LogMask::maskedBody(std::string_view text) {
    if (!structured(text)) return lengthOnly(text);
    if (auto out = rewritten(text, Rule{nullptr, knownSecret})) return *out;
    return lengthOnly(text);
}

std::string LogMask::maskedBootInformation(std::string_view text) {
    // Only the members of the two maps are names of resources and profile fields.
    const Rule rule{nullptr, [](const void*, std::string_view member) {
                        return names(kSecretResources, member) || names(kIdentityFields, member);
                    }};
    if (text.empty()) return "";
    if (!structured(text)) return lengthOnly(text);
    if (auto out = rewritten(text, rule)) return *out;
    return lengthOnly(text);
}

}  // namespace tarvo::platform
