// The lines a failure prints keep a readable cause while the backend's sentence stays hidden:
// for a refused API key, a catalogue 404, a catalogue 502 with a text/plain body and a failed
// minimal-page operation, an error line shows the HTTP status or the backend's error token, so
// the error threshold still says why; for every failure, the identity service's 502 with a
// text/plain body too, the lines the call printed name the operation.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "PageCalls.hpp"
#include "StartedLibrary.hpp"
#include "minimalviewframe/configuration/JavascriptInjector.hpp"
#include "platform/headless/HeadlessWebView.hpp"

namespace tarvo::privacy {
namespace {

using facade::testing::kPassword;
using facade::testing::kUser;
using mockbackend::Answer;

class FailureCauseInLog;

struct Failing {
    const char* name;
    // The only key the identity gateway takes; empty when it takes any.
    const char* identityKey;
    std::function<void(FailureCauseInLog&)> drive;
    // The HTTP status or the backend's error token: one of them shows. None for a refusal whose
    // lines are the backend's body alone (the identity service's "BadResponse:" line), which a
    // text body hides whole.
    std::vector<std::string> cause;
    std::string operation;
};

void PrintTo(const Failing& failing, std::ostream* out) { *out << failing.name; }

class FailureCauseInLog : public facade::testing::StartedLibrary,
                          public ::testing::WithParamInterface<Failing> {
  public:
    FailureCauseInLog() : StartedLibrary(GetParam().identityKey) {}

    using StartedLibrary::api;
    using StartedLibrary::await;
    using StartedLibrary::backend;
    using StartedLibrary::signIn;

    // A minimal page of its own calls `operation`, and its answer is waited for.
    void fromAMinimalPage(const std::string& operation, const std::string& args) {
        platform::headless::HeadlessWebView view{*queue};
        minimalviewframe::JavascriptInjector page(view, {}, true, std::string("/inicio"));
        page.manager(minimalCall(operation, args));
        settle();
    }
};

const char kBadGateway[] = "Bad Gateway: the upstream did not answer in time";

const std::vector<Failing>& failings() {
    static const std::vector<Failing> all = {
        // The mock's identity gateway answers 403 {"message":"Forbidden"} to another key.
        {"RefusedApiKey", "the-gateway's-key",
         [](FailureCauseInLog& t) { (void)t.await(t.api.login(kUser, kPassword)); },
         {"403", "Forbidden"}, "login"},
        // No store page for an app the catalogue does not know: 404.
        {"Catalogue404", "",
         [](FailureCauseInLog& t) {
             t.signIn();
             (void)t.await(t.api.getBasicConfigurationMA("app-desconocida"));
         },
         {"404"}, "getBasicConfiguration"},
        {"Catalogue502TextPlain", "",
         [](FailureCauseInLog& t) {
             t.signIn();
             t.backend.script("POST", "/dev/sivlanID/appSystemRole", Answer::text(502, kBadGateway));
             (void)t.await(t.api.installApplication("A1"));
         },
         {"502"}, "installApplication"},
        {"Identity502TextPlain", "",
         [](FailureCauseInLog& t) {
             t.backend.script("POST", "/dev/tarvoID/oauth2/token", Answer::text(502, kBadGateway));
             (void)t.await(t.api.login(kUser, kPassword));
         },
         {}, "login"},
        // A page signs in with a wrong password: the identity service's 400 {"error":
        // "invalid_grant", ...}.
        {"FailedMinimalOperation", "",
         [](FailureCauseInLog& t) {
             t.fromAMinimalPage("login", R"({"user":"demo.user","password":"no-es-esta"})");
         },
         {"400", "invalid_grant"}, "login"},
    };
    return all;
}

bool isWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether `word` stands in `line` as a word of its own: not part of a longer word, nor of a
// value's hash ("#4043").
bool holdsWord(std::string_view line, std::string_view word) {
    for (auto at = line.find(word); at != std::string_view::npos; at = line.find(word, at + 1)) {
        const bool starts = at == 0 || (!isWordByte(line[at - 1]) && line[at - 1] != '#');
        const std::size_t end = at + word.size();
        if (starts && (end == line.size() || !isWordByte(line[end]))) return true;
    }
    return false;
}

TEST_P(FailureCauseInLog, AnErrorLineShowsTheCauseAndTheLinesNameTheOperation) {
    const Failing& failing = GetParam();
    run([&] { failing.drive(*this); });

    bool causeShown = false;
    bool operationNamed = false;
    std::string printed;
    for (const auto& [level, line] : log->entries()) {
        printed += (level == platform::LogLevel::error ? "\n  error " : "\n  info  ") + line;
        operationNamed = operationNamed || holdsWord(line, failing.operation);
        if (level != platform::LogLevel::error) continue;
        for (const auto& cause : failing.cause) causeShown = causeShown || holdsWord(line, cause);
    }
    EXPECT_TRUE(causeShown || failing.cause.empty())
        << "no error line shows the status or the token; the lines:" << printed;
    EXPECT_TRUE(operationNamed) << "no line names " << failing.operation << "; the lines:" << printed;
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureCauseInLog, ::testing::ValuesIn(failings()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::privacy
