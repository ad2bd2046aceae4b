/*
 * Answers the card-reading route by how the posted image starts. The handler takes "id" from the
 * body, decodes it from base64, compares its first bytes with the PNG signature and picks one of
 * two ready answers. Nothing after the signature affects the choice, except that something must
 * follow it.
 */
#include "OcrRoutes.hpp"

#include <string_view>

#include "MockJson.hpp"

namespace tarvo::mockbackend {

namespace {

// Standard base64 with optional padding; none for any other text.
bool decodeBase64(std::string_view text, std::string& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const int v = value(c);
        if (v < 0) return false;
        // A byte goes out once eight bits are held. For "iV", 34 and 21 make 2197 with count 12;
        // count drops to 4 and 2197 >> 4 = 137 is the byte 0x89.
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return true;
}

bool isPng(std::string_view base64Text) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    std::string bytes;
    // A missing "id" reads as empty text, which decodes to no bytes and fails the size test, so it
    // gets the error answer.
    return decodeBase64(base64Text, bytes) && bytes.size() > kSignature.size() &&
           std::string_view(bytes).substr(0, kSignature.size()) == kSignature;
}

}  // namespace

void OcrRoutes::addTo(MockBackend& backend) const {
    // The answers are copied into the handler because main registers the routes from a temporary,
    // which is gone when requests arrive.
    backend.route("POST", "/" + stage + "/dunamor/data",
                  [card = cardAnswer, error = errorAnswer](const RecordedRequest& request,
                                                           const std::vector<std::string>&) {
                      if (request.query != "id=ine") return Answer::json(404, R"({"message":"Not Found"})");
                      return Answer::json(200, isPng(stringValue(request.body, "id")) ? card : error);
                  });
}

}  // namespace tarvo::mockbackend
