// A made URL shows without its user-info as libcurl, which the HTTP client hands every URL to,
// reads that user-info: the line's own reading must never leave a part of it in sight.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>

#include "foundation/text/LineText.hpp"

namespace tarvo::platform {
namespace {

using foundation::text::aroundUserInfo;

// A URL's parts as libcurl reads them for a transfer (guessing a missing scheme and keeping a
// scheme it does not support for the protocol check), or nothing when it refuses the URL or its
// scheme, named or guessed, is not one the client lets through (http and https).
struct CurlReading {
    std::optional<std::string> user, password, host, port, path, query, fragment;
};

std::optional<CurlReading> curlReads(const std::string& url) {
    CURLU* handle = curl_url();
    if (!handle) throw std::bad_alloc();
    const auto part = [&](CURLUPart which) -> std::optional<std::string> {
        char* value = nullptr;
        if (curl_url_get(handle, which, &value, 0) != CURLUE_OK || !value) return std::nullopt;
        std::string text = value;
        curl_free(value);
        return text;
    };
    std::optional<CurlReading> reading;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(),
                     CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        const auto scheme = part(CURLUPART_SCHEME);
        if (scheme == "http" || scheme == "https") {
            reading = CurlReading{.user = part(CURLUPART_USER),
                                  .password = part(CURLUPART_PASSWORD),
                                  .host = part(CURLUPART_HOST),
                                  .port = part(CURLUPART_PORT),
                                  .path = part(CURLUPART_PATH),
                                  .query = part(CURLUPART_QUERY),
                                  .fragment = part(CURLUPART_FRAGMENT)};
        }
    }
    curl_url_cleanup(handle);
    return reading;
}

// Where the line finds a user-info, libcurl finds the same one, and the URL shown without it
// reads as the same server, path, query and fragment with no user; where libcurl refuses a
// URL, the line finds none to cut and hides the URL whole. A URL without a scheme, which
// libcurl sends as http with its user-info, is not read by the line either: it too is hidden
// whole, never shown with a part cut.
TEST(MadeUrlTest, TheUserInfoCutIsTheOneCurlReads) {
    for (const std::string url : {
             "http://user:Secret@127.0.0.1:8080/dev/x",
             "https://user@api.example.test/dev/x?type=complete",
             "https://api.example.test/dev/x?type=complete",
             "http://127.0.0.1:8080/dev/x?to=ana@b.test",
             "http://127.0.0.1:8080/dev/~ana@b/x",
             "http://127.0.0.1:8080/dev/x#frag@x",
             "http://u:S@127.0.0.1:8080/dev/x?to=ana@b.test#f@x",
             "http://u:S@h?to=a@b",
             "http://u:S@h#f@g",
             "http:/u:S@h/dev/x",
             "HTTPS:///u:S@[::1]:8443/x",
             "http://@h:/x",
             "http://u:p;o@h:0/x",
             "http://u:S@h:00080/x",
             "http://u%40x:S%3a@h/x",
             "http:u:S@h/dev/x",
             "user:pa://ss@host/dev/x",
             "user:Secret@host:80/dev/x",
             "http://us@r:Se/c?r#e@t@host/dev/x",
             "http:////u:S@h/x",
             "http://u:S@h:99999/x",
             "http://u:S@h:8a/x",
             "http://u:S@/x",
             "http://u:S@:80/x",
             "http://u:S@h x/y",
             "http://u:S@h/x y",
             "http://u:S@h\\x/y",
             "http://u:S@[::1/x",
             "http://",
             "",
         }) {
        const auto around = aroundUserInfo(url);
        const auto read = curlReads(url);
        if (!read) {
            EXPECT_FALSE(around) << url;
        }
        if (!around) continue;
        ASSERT_TRUE(read) << url;
        const auto& [before, after] = *around;
        const std::string cut =
            url.substr(before.size(), url.size() - before.size() - after.size());
        std::string userInfo;
        if (read->user) userInfo = *read->user + (read->password ? ":" + *read->password : "");
        if (read->user) userInfo += "@";
        EXPECT_EQ(cut, userInfo) << url;

        const auto shown = curlReads(std::string(before) + std::string(after));
        ASSERT_TRUE(shown) << url;
        EXPECT_EQ(shown->user, std::nullopt) << url;
        EXPECT_EQ(shown->password, std::nullopt) << url;
        EXPECT_EQ(shown->host, read->host) << url;
        EXPECT_EQ(shown->port, read->port) << url;
        EXPECT_EQ(shown->path, read->path) << url;
        EXPECT_EQ(shown->query, read->query) << url;
        EXPECT_EQ(shown->fragment, read->fragment) << url;
    }
}

// libcurl sends a URL without a scheme as http, with its user-info: the line cuts nothing
// from such a URL, so it shows whole as an outside value.
TEST(MadeUrlTest, AUrlWithoutASchemeIsHiddenWholeThoughCurlSendsItsUserInfo) {
    for (const std::string url : {"u:S3cret@127.0.0.1:8080/x", "user:Secret@host:80/dev/x"}) {
        const auto read = curlReads(url);
        ASSERT_TRUE(read) << url;
        EXPECT_TRUE(read->user) << url;
        EXPECT_FALSE(aroundUserInfo(url)) << url;
    }
}

}  // namespace
}  // namespace tarvo::platform
