// One person named in outside free text, driven through the library as a host starts it against
// the loopback mock, both bridges and the ID-card service, at the info threshold: backends'
// sentences under "message", "mensaje" and "error_description" on refusals, a text/plain body,
// a classic page's event with a one-time code and an id as JSON numbers, a minimal page's load
// report in plain words, a 20 KB list of names as a page's answer, and e-mails written with
// "\u0040" and "%40". No value reaches any line, and each path printed the line that would show
// it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "LogChecks.hpp"
#include "OcrRoutes.hpp"
#include "OcrScreenStandIn.hpp"
#include "PageCalls.hpp"
#include "PersonInFreeText.hpp"
#include "StartedLibrary.hpp"
#include "camera/IdCardOcr.hpp"
#include "minimalviewframe/configuration/JavascriptInjector.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "viewframe/configuration/JavascriptInjector.hpp"

namespace tarvo::privacy {
namespace {

using mockbackend::Answer;
namespace p = person;

class FreeTextInLog;

struct Case {
    const char* name;
    std::function<void(FreeTextInLog&)> drive;
    // The words that begin lines that would show the values, each the words of no other line.
    std::vector<std::string> reached;
};

class FreeTextInLog : public facade::testing::StartedLibrary,
                      public ::testing::WithParamInterface<Case> {
  public:
    using StartedLibrary::api;
    using StartedLibrary::await;
    using StartedLibrary::backend;
    using StartedLibrary::signIn;

    // The classic page of micro-app "A1", its handshake done.
    viewframe::JavascriptInjector& classicPage() {
        if (!classic_) {
            classic_ = std::make_unique<viewframe::JavascriptInjector>(view(), "A1");
            classic_->appLoadFinish("A1");
            settle();
        }
        return *classic_;
    }

    // A minimal page whose route is "/inicio".
    minimalviewframe::JavascriptInjector& minimalPage() {
        if (!minimal_) {
            minimal_ = std::make_unique<minimalviewframe::JavascriptInjector>(
                view(), std::weak_ptr<platform::ui::ViewController>{}, true, std::string("/inicio"));
        }
        return *minimal_;
    }

    // Serves `topic` as a host does, answering `result`.
    void hostServes(const std::string& topic, const std::string& result) {
        bus::Bus::bus().subscribe(topic, [result](const bus::RequestMessage& request) {
            return foundation::rx::Single<bus::ResponseMessage>::just(
                bus::ResponseMessage(request.id(), result));
        });
    }

    // The ID-card service's round with the mock answering `errorRecord` for the photo.
    void scanIdCard(const std::string& errorRecord) {
        mockbackend::OcrRoutes{.errorAnswer = errorRecord}.addTo(backend);
        camera::IdCardOcrEnvironment environment;
        environment.httpClient = std::make_shared<tarvo::testing::CountingHttpClient>(traffic, queue);
        environment.mainQueue = queue;
        environment.ocrOrigin = backend.baseUrl();
        auto screen = std::make_shared<OcrScreenStandIn>("bm90LWEtcGhvdG8=", "sivlan-1");
        auto round = std::make_shared<camera::IdCardOcr>(environment, screen);
        round->start();
        settle();
    }

    void drive() {
        run([&] {
            GetParam().drive(*this);
            settle();
            classic_.reset();
            minimal_.reset();
            view_.reset();
        });
    }

  private:
    platform::headless::HeadlessWebView& view() {
        if (!view_) view_ = std::make_unique<platform::headless::HeadlessWebView>(*queue);
        return *view_;
    }

    std::unique_ptr<platform::headless::HeadlessWebView> view_;
    std::unique_ptr<viewframe::JavascriptInjector> classic_;
    std::unique_ptr<minimalviewframe::JavascriptInjector> minimal_;
};

// A backend's sentence naming the person, under `key`, the e-mail written as given.
std::string sentence(const std::string& key, const std::string& email = p::kEmail) {
    return "{\"" + key + "\":\"" + p::kName + " ya tiene cuenta con " + email + "\"}";
}

// A top-level list of about 20 KB of people's names, the person's first and last.
std::string listOfNames() {
    const char* first[] = {"Bartolo", "Rosaura", "Eulalio", "Macaria", "Tiburcio", "Jacinta"};
    const char* last[] = {"Quesadilla", "Zumarraga", "Ocampo", "Villaseñor", "Arreola"};
    std::string list = "[\"" + p::kName + "\"";
    for (std::size_t i = 0; list.size() < 20 * 1024; ++i) {
        list += ",\"" + std::string(first[i % 6]) + " " + last[i / 6 % 5] + "\"";
    }
    return list + ",\"" + p::kName + "\"]";
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"SignIn401Message",
         [](FreeTextInLog& t) {
             t.backend.script("POST", "/dev/tarvoID/oauth2/token",
                              Answer::json(401, sentence("message")));
             (void)t.await(t.api.login(facade::testing::kUser, facade::testing::kPassword));
         },
         {"BadResponse:"}},
        {"PasswordRecovery404ErrorDescription",
         [](FreeTextInLog& t) {
             t.backend.script("POST", "/dev/forgotPassword",
                              Answer::json(404, sentence("error_description")));
             (void)t.await(t.api.forgotPassword(facade::testing::kUser));
         },
         {"BadResponse:"}},
        {"SignUp409Mensaje",
         [](FreeTextInLog& t) {
             t.backend.script("POST", "/dev/createUser", Answer::json(409, sentence("mensaje")));
             (void)t.await(t.api.createUser("Ana", "5500000000", "ana@example.test"));
         },
         {"BadResponse:"}},
        {"Install409Message",
         [](FreeTextInLog& t) {
             t.signIn();
             t.backend.script("POST", "/dev/sivlanID/appSystemRole",
                              Answer::json(409, sentence("message")));
             (void)t.await(t.api.installApplication("A1"));
         },
         {"BadResponse:"}},
        {"Validation502Mensaje",
         [](FreeTextInLog& t) {
             t.backend.script("POST", "/tarvo/validator/validate",
                              Answer::json(502, sentence("mensaje")));
             t.minimalPage().manager(
                 minimalCall("externalValidation", R"({"configId":"c1","json":"{}"})"));
         },
         {"BadResponse:"}},
        {"SignIn502TextPlain",
         [](FreeTextInLog& t) {
             t.backend.script("POST", "/dev/tarvoID/oauth2/token",
                              Answer::text(502, "Bad Gateway: " + p::kName + " " + p::kEmail));
             (void)t.await(t.api.login(facade::testing::kUser, facade::testing::kPassword));
         },
         {"BadResponse:"}},
        {"ClassicPageEventWithNumbers",
         [](FreeTextInLog& t) {
             t.classicPage();
             bus::Bus::bus().publish(
                 "MICROAPP_EVENTS",
                 bus::RequestMessage("e1", R"({"instanceId":"A1","eventName":"miEvento"})",
                                     R"({"code":)" + p::kCode + R"(,"id":)" + p::kPhone + "}"));
         },
         {"####  BusFacade listening, ", "#### IOS #### nativeToJs 2 payload... "}},
        {"MinimalLoadReport",
         [](FreeTextInLog& t) {
             t.minimalPage().appLoadFinish(p::kName + " abrio Pagos desde el " + p::kPhone);
         },
         {"appLoadFinish ejecutado "}},
        {"IdCardServiceMensaje",
         [](FreeTextInLog& t) {
             t.scanIdCard(R"({"estatus":"0","mensaje":"La credencial de )" + p::kName +
                          R"( vence","codigoValidacion":"OCR-01"})");
         },
         {"response  mensaje: "}},
        {"TwentyKilobyteListOfNames",
         [](FreeTextInLog& t) {
             t.hostServes("LISTA_CONTACTOS", listOfNames());
             t.classicPage().jsToNative(classicEnvelope("cb-1", "LISTA_CONTACTOS", "{}"));
         },
         {"#### JavascriptInjector executeReturnOperationSuccess result... "}},
        {"EmailWithEscapedAt",
         [](FreeTextInLog& t) {
             t.backend.script("POST", "/dev/tarvoID/oauth2/token",
                              Answer::json(401, R"({"message":"Escriba a )" + p::kEmailEscapedAt +
                                                    R"("})"));
             (void)t.await(t.api.login(facade::testing::kUser, facade::testing::kPassword));
         },
         {"BadResponse:"}},
        {"EmailWithPercentAt",
         [](FreeTextInLog& t) {
             t.hostServes("BUSCAR_CUENTA",
                          R"({"message":"Enviado a )" + p::kEmailPercentAt + R"("})");
             t.classicPage().jsToNative(classicEnvelope("cb-1", "BUSCAR_CUENTA", "{}"));
         },
         {"#### JavascriptInjector executeReturnOperationSuccess result... "}},
    };
    return all;
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

TEST_P(FreeTextInLog, NoValueReachesALine) {
    drive();
    const auto printed = lines();
    expectLinesBeginningWith(printed, GetParam().reached);
    expectNoValueIn(printed, p::values());
}

INSTANTIATE_TEST_SUITE_P(Cases, FreeTextInLog, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::privacy
