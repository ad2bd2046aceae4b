/*
 * Pins percent-encoding, which works on UTF-8 bytes and writes uppercase hex, and the reading of
 * response headers and media types.
 */
#include "platform/HttpClient.hpp"

#include <gtest/gtest.h>

namespace tarvo::platform {
namespace {

TEST(PercentEncode, KeepsUnreservedBytesAndEncodesTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"app-1.v2_x~", "app-1.v2_x~"},
        {"", ""},
        {"a b&c?d/e#f=g+h%", "a%20b%26c%3Fd%2Fe%23f%3Dg%2Bh%25"},
        {"ñ", "%C3%B1"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(percentEncode(in), out) << in;
}

TEST(HttpResponse, ReadsHeadersWithoutRegardToCase) {
    HttpResponse r;
    // The name is stored twice in different case, so the lookup must return the first entry, "1";
    // the media type must match despite capitals, a space and a parameter.
    r.headers = {{"Content-Type", "Application/JSON ; charset=utf-8"}, {"X-A", "1"}, {"x-a", "2"}};
    EXPECT_EQ(r.header("x-a"), "1");
    EXPECT_EQ(r.header("missing"), std::nullopt);
    EXPECT_TRUE(r.hasMediaType("application/json"));
    EXPECT_FALSE(r.hasMediaType("text/plain"));
    EXPECT_FALSE(HttpResponse{}.hasMediaType("application/json"));
}

}  // namespace
}  // namespace tarvo::platform
