/*
 * Holds the non-template half of the exchange: it completes a client's request before sending and
 * turns an answer's bytes into UTF-8 text. complete() runs inside the task that send() dispatches,
 * once build() has returned. bodyText() picks its decoder from the declared charset; when a
 * client's accepted or rejected handler calls it, its throw is caught in settle() and handed to
 * that client's failed handler.
 */
#include "corefunctionality/periphery/service/GatewayExchange.hpp"

#include <cctype>

#include "foundation/MadeFailure.hpp"
#include "foundation/text/Utf16.hpp"

namespace tarvo::corefunctionality {

namespace {

constexpr char kJson[] = "application/json";

std::string lower(std::string_view text) {
    std::string out(text);
    // The inner cast matters: std::tolower is undefined for negative values other than EOF, and a
    // plain char above 0x7F may be negative.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The charset parameter of a Content-Type value, lower-cased; empty when there is none.
std::string charsetOf(std::string_view contentType) {
    const std::string text = lower(contentType);
    auto at = text.find("charset=");
    if (at == std::string::npos) return {};
    // 8 is the length of "charset=". For `application/json; charset="UTF-8"; v=1` the cut at ';'
    // leaves `"utf-8"`, and trimming the quotes yields utf-8.
    std::string value = text.substr(at + 8);
    value = value.substr(0, value.find(';'));
    while (!value.empty() && (value.back() == ' ' || value.back() == '"')) value.pop_back();
    while (!value.empty() && (value.front() == ' ' || value.front() == '"')) value.erase(0, 1);
    return value;
}

std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Values 0x80 to 0xFF need two bytes: 0xE9 gives 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29
            // = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

GatewayExchange::GatewayExchange(std::shared_ptr<platform::HttpClient> client,
                                 std::shared_ptr<const platform::MainThreadDispatcher> dispatcher,
                                 std::string apiKey)
    : client_(std::move(client)), dispatcher_(std::move(dispatcher)), apiKey_(std::move(apiKey)) {}

platform::HttpRequest GatewayExchange::complete(GatewayRequest request) const {
    platform::HttpRequest out;
    out.method = std::move(request.method);
    out.url = std::move(request.url);
    out.headers = std::move(request.headers);
    // These are appended, not merged: a client must not list the same names itself, or they would
    // appear twice.
    out.headers.push_back({"x-api-key", apiKey_});
    out.headers.push_back({"Accept", kJson});
    if (request.jsonBody) {
        out.headers.push_back({"Content-Type", kJson});
        out.body = std::move(*request.jsonBody);
    }
    return out;
}

std::string GatewayExchange::bodyText(const platform::HttpResponse& response) {
    const std::string charset = charsetOf(response.header("Content-Type").value_or(""));
    // US-ASCII is a subset of UTF-8, so it shares this branch.
    if (charset.empty() || charset == "utf-8" || charset == "utf8" || charset == "us-ascii") {
        return foundation::text::toWellFormedUtf8(response.body);
    }
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "iso_8859-1") {
        return latin1ToUtf8(response.body);
    }
    throw foundation::madeFailure("UnsupportedCharset", "Cannot read a body in charset {}",
                                  platform::token(charset));
}

}  // namespace tarvo::corefunctionality
