// Any text as an access token and as user info through the JWT reader and the base64 decoder:
// every call settles with a value or a Failure, and base64 decodes what it encodes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.hpp"
#include "foundation/Failure.hpp"
#include "login/periphery/service/Base64.hpp"
#include "login/periphery/service/SivlanJWTService.hpp"

using namespace tarvo;
using fuzzing::require;

namespace {

// Standard base64 with padding.
std::string encode(const std::string& bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 0x3F]);
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 0x3F]);
        out.push_back(kAlphabet[(v >> 12) & 0x3F]);
        out.push_back(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 0x3F] : '=');
        out.push_back('=');
    }
    return out;
}

template <class T>
void settles(foundation::rx::Single<T> single) {
    bool settled = false;
    single.subscribe([&](const T&) { settled = true; },
                     [&](const foundation::Failure&) { settled = true; });
    require(settled);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    const std::string text(in.rest());

    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const std::string encoded = encode(text);
    require(login::decodeBase64(std::vector<std::uint8_t>(encoded.begin(), encoded.end())) == bytes);
    try {
        (void)login::decodeBase64(std::string_view(text));
    } catch (const foundation::Failure&) {
    }

    login::SivlanJWTService jwt;
    login::TokenData token;
    token.accessToken = text;
    settles(jwt.decrypt(token));
    settles(jwt.getActTime(token));
    settles(jwt.getUsername(token));
    token.accessToken = "h." + encoded + ".s";
    settles(jwt.decrypt(token));
    settles(jwt.getActTime(token));
    settles(jwt.getUsername(token));
    // The user-info readers refuse a text that is not their record by throwing at once.
    try {
        settles(jwt.getSivlanId(text));
        settles(jwt.getProfileFromString(text));
    } catch (const foundation::Failure&) {
    }
    return 0;
}
