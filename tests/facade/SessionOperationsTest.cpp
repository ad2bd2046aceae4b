// Sign-in, session and user info over the real identity topics and the loopback identity
// backend: the requests as published, the lines, the values handed to the host, escaping, and
// that the session token never reaches a line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "StartedLibrary.hpp"
#include "foundation/record/Record.hpp"
#include "platform/linux/FileSecureKeyValueStore.hpp"

namespace tarvo::facade::testing {
namespace {

struct TokenRecord {
    std::string access_token;
    static constexpr auto fields() {
        return foundation::record::fields("Token", foundation::record::required(
                                                       "access_token", &TokenRecord::access_token));
    }
};

bool isDecimalLong(const std::string& id) {
    try {
        std::size_t used = 0;
        (void)std::stoll(id, &used);
        return used == id.size() && id != "-0" && (id.size() < 2 || id[id.front() == '-'] != '0');
    } catch (...) {
        return false;
    }
}

class SessionOperationsTest : public StartedLibrary {};

TEST_F(SessionOperationsTest, SignInSendsEscapedCredentialsAndShowsOnlyTheTokensLength) {
    run([&] {
        // A name and password the writer must escape reach the identity service as valid JSON,
        // which refuses them: its reason is the host's failure.
        const auto refused = await(api.login("ana\"\\x", "p\"w\\1"));
        ASSERT_TRUE(refused.failure.has_value());
        ASSERT_EQ(publishedOn("login").size(), 1u);
        const bus::RequestMessage first = publishedOn("login")[0];
        EXPECT_EQ(first.parameters(),
                  R"({"username":"ana\"\\x","password":"p\"w\\1","newPassword":null,"device":null})");
        EXPECT_EQ(first.headers(), "");
        EXPECT_TRUE(isDecimalLong(first.id())) << first.id();
        // The request id is the library's own; the refusal shows its type, its sentence hidden.
        EXPECT_TRUE(hasLine("start operation Login:" + first.id()));
        EXPECT_TRUE(hasLine(first.id() + " loginnull"));
        EXPECT_TRUE(hasLine("Internal Error:" + inLine(*refused.failure)));

        const auto token = await(api.login(kUser, kPassword));
        ASSERT_TRUE(token.value && *token.value) << token.failureMessage();
        const std::string accessToken =
            foundation::record::read<TokenRecord>(**token.value, foundation::record::Mode::Lenient)
                .access_token;
        const bus::RequestMessage second = publishedOn("login").back();
        EXPECT_NE(second.id(), first.id());
        EXPECT_TRUE(hasLine(second.id() + " login" + inLine(**token.value)));
        EXPECT_FALSE(logged(accessToken));
        EXPECT_FALSE(logged(kPassword));
    });
}

class RefusedKeyTest : public StartedLibrary {
  protected:
    RefusedKeyTest() : StartedLibrary("the-gateway's-key") {}
};

// A key the gateway does not take: the host's failure keeps its sentence, and its cause says
// what the gateway answered.
TEST_F(RefusedKeyTest, TheSignInFailureCarriesTheGatewaysRefusalAsItsCause) {
    run([&] {
        const auto refused = await(api.login(kUser, kPassword));
        ASSERT_TRUE(refused.failure.has_value());
        EXPECT_EQ(refused.failure->messageOrNull(), "Ocurrió un error en el sistema");
        const auto cause = refused.failure->cause();
        ASSERT_TRUE(cause.has_value());
        EXPECT_EQ(cause->text(),
                  "BadResponse: HTTP 403: Forbidden (the API gateway refused the key, "
                  "SdkConfig::apiGatewayKey)");
    });
}

TEST_F(SessionOperationsTest, SessionOperationsAnswerForTheSignedInUser) {
    run([&] {
        const auto token = await(api.login(kUser, kPassword));
        ASSERT_TRUE(token.value && *token.value) << token.failureMessage();
        forgetPublished();

        const auto access = await(api.getToken());
        ASSERT_TRUE(access.value && *access.value) << access.failureMessage();
        EXPECT_NE((*token.value)->find(**access.value), std::string::npos);
        EXPECT_TRUE(hasLine("*******invoking gettoken*********"));
        EXPECT_TRUE(hasLine("ZuriRuvuvuziVuvazuza:::getToken"));

        const auto info = await(api.getUserInfo());
        ASSERT_TRUE(info.value && *info.value) << info.failureMessage();
        EXPECT_NE((*info.value)->find(R"("username":"id-demo.user")"), std::string::npos);
        const auto complete = await(api.getUserInfoComplete());
        ASSERT_TRUE(complete.value && *complete.value) << complete.failureMessage();
        EXPECT_NE((*complete.value)->find("CURP"), std::string::npos);
        EXPECT_TRUE(hasLine("ZuriRuvuvuziVuvazuza:::getUserInfoComplete"));

        // Each operation's own request: a fresh id, empty headers and parameters.
        for (const char* topic : {"getToken", "getUserInfo", "getUserInfoComplete"}) {
            const auto requests = publishedOn(topic);
            ASSERT_FALSE(requests.empty()) << topic;
            EXPECT_TRUE(isDecimalLong(requests.front().id())) << topic;
            EXPECT_EQ(requests.front().headers(), "") << topic;
            EXPECT_EQ(requests.front().parameters(), "") << topic;
        }

        const auto out = await(api.logout());
        EXPECT_EQ(out.value, true) << out.failureMessage();
        EXPECT_TRUE(hasLine("ZuriRuvuvuziVuvazuza:::logout"));
        // Without a session the identity service's reason reaches the host.
        log.log().clear();
        const auto none = await(api.getToken());
        ASSERT_TRUE(none.failure.has_value());
        EXPECT_TRUE(logged("Internal Error:" + inLine(*none.failure)));
        const auto noLogout = await(api.logout());
        EXPECT_TRUE(noLogout.failure.has_value());
    });
}

TEST_F(SessionOperationsTest, RemoveTokenForgetsTheTokenAndOnlyLogs) {
    run([&] {
        signIn();
        api.removeToken();
        settle();
        const auto requests = publishedOn("removeToken");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].id(), "1");
        EXPECT_EQ(requests[0].headers(), std::nullopt);
        EXPECT_EQ(requests[0].parameters(), "{}");
        const auto lines = log->lines();
        const auto at = std::find(lines.begin(), lines.end(), "#### removeToken()");
        ASSERT_NE(at, lines.end());
        EXPECT_NE(std::find(at, lines.end(), "onNext..........."), lines.end());
        EXPECT_NE(std::find(at, lines.end(),
                            "it.result:" + inLine(foundation::text::json(R"({"removed":true})"))),
                  lines.end());

        EXPECT_TRUE(await(api.getToken()).failure.has_value());
    });
}

// Signing out removes the token, and with it every sealed copy a killed writer left aside for
// it, whatever pid its name carries (pid 1, as in a container, or this process's own): afterwards
// no file under secure/ opens as the token.
TEST_F(SessionOperationsTest, SignOutLeavesNoFileThatOpensAsTheToken) {
    namespace fs = std::filesystem;
    using platform::linux_impl::FileSecureKeyValueStore;
    const fs::path secure = directory.path() / "secure";
    auto store = std::make_shared<FileSecureKeyValueStore>(secure);
    secureStore = store;
    run([&] {
        signIn();
        const fs::path token = store->entryPath("appsEncrypted", "tokenActual");
        ASSERT_NE(store->get("appsEncrypted", "tokenActual", ""), "");
        for (const std::string& pid : {std::string("1"), std::to_string(::getpid())}) {
            fs::copy_file(token, token.string() + ".tmp-" + pid + "-5eed");
        }

        const auto out = await(api.logout());
        EXPECT_EQ(out.value, true) << out.failureMessage();

        // Each file, put in the token's place, opens as no token.
        ASSERT_FALSE(fs::exists(token));
        std::vector<fs::path> files;
        for (const auto& file : fs::directory_iterator(secure)) files.push_back(file.path());
        for (const fs::path& file : files) {
            if (file.filename() == "key") continue;
            fs::copy_file(file, token);
            EXPECT_EQ(store->get("appsEncrypted", "tokenActual", "none"), "none")
                << file.filename();
            fs::remove(token);
        }
    });
}

}  // namespace
}  // namespace tarvo::facade::testing
