#include "appmanagement/catalogue/periphery/service/SivlanService.hpp"

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "appmanagement/model/adapter/DataBasicConfiguration.hpp"
#include "appmanagement/model/adapter/DataConfiguration.hpp"
#include "appmanagement/model/adapter/ResponseInstallImpl.hpp"
#include "foundation/Failure.hpp"
#include "foundation/MadeFailure.hpp"
#include "foundation/record/Record.hpp"
#include "foundation/rx/Emitter.hpp"
#include "foundation/rx/PublishSubject.hpp"
#include "foundation/text/Utf16.hpp"
#include "platform/BackendRefusal.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

namespace {

using foundation::Failure;
using foundation::rx::Observable;
using platform::HttpResponse;
using platform::HttpResult;
using platform::printError;
using platform::printLine;

constexpr char kJson[] = "application/json";

template <class T>
using Sink = std::function<void(const T&)>;
// Turns an accepted answer (status below 300) into the value; throws when it cannot.
template <class T>
using Reader = std::function<T(const HttpResponse&)>;
// Writes the failure's log lines and gives the fallback value; `rejected` is the answer when
// its status was the failure.
template <class T>
using Recover = std::function<T(const Failure&, const HttpResponse* rejected)>;

// What a request's failure says it sent: its method and url, the url shown on lines as the
// request's own line shows it (`urlMade`: made of the host's settings and the library's own
// path, holding nothing of a user or an app).
struct Sent {
    std::string method;
    std::string url;
    bool urlMade = false;
};

Failure unexpectedStatus(const Sent& sent, int status) {
    if (sent.urlMade) {
        return foundation::madeFailure("ResponseFailure", "Unexpected status {} for {} {}", status,
                                       platform::shown(sent.method), platform::madeUrl(sent.url));
    }
    return foundation::madeFailure("ResponseFailure", "Unexpected status {} for {} {}", status,
                                   platform::shown(sent.method), sent.url);
}

// A final answer with a status of 300 or more; keeps the answer.
class ResponseFailure : public Failure {
  public:
    ResponseFailure(const Sent& sent, HttpResponse response)
        : Failure(unexpectedStatus(sent, response.status)),
          response_(std::make_shared<HttpResponse>(std::move(response))) {}
    const HttpResponse& response() const { return *response_; }

  private:
    std::shared_ptr<const HttpResponse> response_;
};

const HttpResponse& accepted(const Sent& sent, const HttpResult& result) {
    if (!result.ok()) throw platform::transportFailure(result);
    if (result.response->status >= 300) throw ResponseFailure(sent, *result.response);
    return *result.response;
}

void requireJson(const HttpResponse& response) {
    if (response.hasMediaType(kJson)) return;
    const auto type = response.header("Content-Type");
    if (!type) {
        throw Failure("UnexpectedContentType", "Expected application/json but got no content type");
    }
    throw foundation::madeFailure("UnexpectedContentType", "Expected application/json but got {}",
                                  platform::token(*type));
}

// The answer read leniently into R, when it is JSON.
template <class R>
R readJson(const HttpResponse& response) {
    requireJson(response);
    return foundation::record::read<R>(response.body, foundation::record::Mode::Lenient);
}

template <class T>
std::pair<Observable<T>, Sink<T>> coldStream() {
    foundation::rx::Emitter<T> emitter;
    return {Observable<T>::fromEmitter(emitter), [emitter](const T& v) { emitter.onNext(v); }};
}

template <class T>
std::pair<Observable<T>, Sink<T>> hotSubject() {
    foundation::rx::PublishSubject<T> subject;
    return {subject.asObservable(), [subject](const T& v) { subject.onNext(v); }};
}

// An operation's failure lines: which operation failed (none for an empty name), then the
// failure's message ("null" when it has none).
void printFailure(std::string_view operation, const Failure& failure) {
    if (!operation.empty()) printError("SivlanService: {}, Error!", platform::shown(operation));
    printError("{}", platform::messageOf(failure));
}

// The usual failure path: the failure's lines, then a fixed fallback value. Both are shared:
// the recovery is copied along with each request and seldom used.
template <class T>
Recover<T> fallbackTo(std::string operation, T fallback) {
    struct Fallback {
        std::string operation;
        T value;
    };
    return [shared = std::make_shared<const Fallback>(
                Fallback{std::move(operation), std::move(fallback)})](const Failure& failure,
                                                                      const HttpResponse*) {
        printFailure(shared->operation, failure);
        return shared->value;
    };
}

// Reads the dispatcher first, which refuses any thread but the main thread before anything is
// sent; then posts the task. The value is computed inside the guarded region and emitted
// outside it, so an observer that throws cannot cause a second, fallback value. `urlMade`: the
// request's url is made of the settings and the library's own path (see Sent).
template <class T>
void launch(const ApplicationDispatcher& holder, std::shared_ptr<platform::HttpClient> client,
            platform::HttpRequest request, Sink<T> emit, Reader<T> read, Recover<T> recover,
            bool urlMade, std::optional<std::string> taskLine = std::nullopt) {
    const platform::NsQueueDispatcher& dispatcher = holder.get();
    dispatcher.dispatch([client = std::move(client), request = std::move(request),
                         emit = std::move(emit), read = std::move(read),
                         recover = std::move(recover), taskLine = std::move(taskLine),
                         urlMade]() mutable {
        if (taskLine) printLine("{}", platform::json(*taskLine));
        Sent sent{request.method, request.url, urlMade};
        client->send(std::move(request),
                     [sent = std::move(sent), emit, read, recover](HttpResult result) {
                         std::optional<T> value;
                         try {
                             value.emplace(read(accepted(sent, result)));
                         } catch (const ResponseFailure& failure) {
                             value.emplace(recover(failure, &failure.response()));
                         } catch (...) {
                             value.emplace(recover(Failure::fromCurrentException(), nullptr));
                         }
                         emit(*value);
                     });
    });
}

}  // namespace

// The text of the cached lists' answer read last and the list read from it. Touched only by
// the main queue's tasks, as every answer is.
struct SivlanService::LastList {
    std::string body;
    std::optional<ApplicationList> list;
};

// The answer to the cached lists' operations. Each cached answer is followed by a refresh that
// asks for the same list, and the backend mostly answers the same bytes: then the answer is the
// list read last, whose records, hash and text are worked out once, not per refresh.
ApplicationList SivlanService::readCachedList(LastList& last, const HttpResponse& response) {
    requireJson(response);
    if (last.list && response.body == last.body) return *last.list;
    ApplicationList list(foundation::record::read<std::vector<App>>(
        response.body, foundation::record::Mode::Lenient));
    last.body = response.body;
    last.list = list;
    return list;
}

SivlanService::SivlanService(std::shared_ptr<platform::HttpClient> client,
                             std::shared_ptr<const ApplicationDispatcher> dispatcher,
                             const platform::SdkConfig& config)
    : client_(std::move(client)),
      dispatcher_(std::move(dispatcher)),
      catalogue_(config.catalogue),
      configuration_(config.configuration),
      apiKey_(config.apiGatewayKey),
      organizationId_(config.organizationId),
      lastList_(std::make_shared<LastList>()) {}

platform::HttpRequest SivlanService::request(std::string method, std::string url,
                                             const std::string* token) const {
    platform::HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.headers.push_back({"x-api-key", apiKey_});
    if (token) r.headers.push_back({"Auhtorization", "Bearer " + *token});
    r.headers.push_back({"Accept", kJson});
    return r;
}

Observable<Configuration> SivlanService::getAppConfiguration(const std::string& idApp,
                                                             const std::string& hash,
                                                             const std::string& token) {
    // Without a token only the configuration gateway answers.
    const auto& gateway = token.empty() ? configuration_ : catalogue_;
    auto url = gateway.url("/configuration/" + platform::pathSegment(idApp) +
                           "?hash=" + platform::percentEncode(hash));
    auto [stream, emit] = coldStream<Configuration>();
    launch<Configuration>(
        *dispatcher_, client_, request("GET", std::move(url), &token), emit,
        [](const HttpResponse& response) {
            auto answer = readJson<DataConfiguration>(response);
            Configuration configuration = std::move(answer.data);
            configuration.hash = std::move(answer.hash);
            return configuration;
        },
        fallbackTo("getAppConfiguration", Configuration()), false);
    return stream;
}

Observable<DataConfigurationBase64> SivlanService::getConfiguration(const std::string& idApp,
                                                                    const std::string& hash) {
    printLine("obteniendo getConfiguration");
    auto url = configuration_.url("/configuration/" + platform::pathSegment(idApp) + "?hash=" +
                                  platform::percentEncode(hash) + "&type=base64&response=json");
    printLine("{}", url);
    auto [stream, emit] = coldStream<DataConfigurationBase64>();
    launch<DataConfigurationBase64>(*dispatcher_, client_, request("GET", std::move(url), nullptr),
                                    emit, readJson<DataConfigurationBase64Impl>,
                                    fallbackTo("", DataConfigurationBase64()), false);
    return stream;
}

Observable<BasicConfiguration> SivlanService::getBasicConfiguration(
    const std::string& idConfiguration) {
    auto url = configuration_.url("/configuration/" + platform::pathSegment(idConfiguration));
    auto [stream, emit] = hotSubject<BasicConfiguration>();
    launch<BasicConfiguration>(
        *dispatcher_, client_, request("GET", std::move(url), nullptr), emit,
        [](const HttpResponse& response) {
            return readJson<DataBasicConfiguration>(response).data;
        },
        fallbackTo("getBasicConfiguration", BasicConfiguration()), false);
    return stream;
}

Observable<ResponseBoolean> SivlanService::installApplication(const std::string& userId,
                                                              const std::string& idApp,
                                                              const std::string& token) {
    printLine("debe llevar token::: {}", token);
    auto url = catalogue_.url("/sivlanID/appSystemRole");
    printLine("{}", platform::madeUrl(url));
    RequestApplication body;
    body.sivlanId = userId;
    body.appId = idApp;
    std::string text = foundation::record::write(body);
    auto post = request("POST", std::move(url), &token);
    post.headers.push_back({"Content-Type", kJson});
    post.body = text;

    auto [stream, emit] = coldStream<ResponseBoolean>();
    launch<ResponseBoolean>(
        *dispatcher_, client_, std::move(post), emit,
        [](const HttpResponse& response) {
            const auto answer = readJson<ResponseInstallImpl>(response);
            if (answer.error.empty()) return ResponseBoolean(true, "");
            return ResponseBoolean(false, answer.error + ", " + answer.description);
        },
        [](const Failure& failure, const HttpResponse* rejected) {
            printFailure("installApplication", failure);
            if (rejected) {
                printError("BadResponse:{}", platform::json(rejected->body));
                return ResponseBoolean::made(false, "Service Temporarily Unavailabl");
            }
            return ResponseBoolean::made(false, "Ocurrio un error al instalar la aplicación.");
        },
        true, std::move(text));
    return stream;
}

template <class List>
Observable<List> SivlanService::appsList(const std::string& operation, Stream stream,
                                         std::string_view path, const RequestApplication& body,
                                         const std::string* token, bool logRequest) {
    auto url = catalogue_.url(path);
    // `path` is one of the library's own: the URL holds nothing of the user.
    if (logRequest) printLine("{}", platform::madeUrl(url));
    std::string text = foundation::record::write(body);
    if (logRequest) printLine("{}", platform::json(text));
    auto post = request("POST", std::move(url), token);
    post.headers.push_back({"Content-Type", kJson});
    post.body = std::move(text);

    Reader<List> read;
    if constexpr (std::is_same_v<List, ApplicationList>) {
        read = [last = lastList_](const HttpResponse& response) {
            return readCachedList(*last, response);
        };
    } else {
        read = readJson<List>;
    }
    auto [out, emit] = stream == Stream::Cold ? coldStream<List>() : hotSubject<List>();
    launch<List>(*dispatcher_, client_, std::move(post), emit, std::move(read),
                 fallbackTo(operation, List()), true);
    return out;
}

Observable<ApplicationList> SivlanService::getAppsList(const std::string& userId,
                                                       const std::string& organizationId,
                                                       const std::string& token) {
    printLine("debe llevar token::: {}", token);
    RequestApplication body;
    body.personSivlan = userId;
    body.organizationSivlan = organizationId;
    return appsList<ApplicationList>("getAppsList", Stream::Cold,
                                     "/sivlanID/getAppsByPersonAndOrganization", body, &token,
                                     true);
}

Observable<std::string> SivlanService::getAppsListString(const std::string& userId) {
    RequestApplication body;
    body.personSivlan = userId;
    body.organizationSivlan = organizationId_;
    auto post =
        request("POST", catalogue_.url("/sivlanID/getAppsByPersonAndOrganization"), nullptr);
    post.headers.push_back({"Content-Type", kJson});
    post.body = foundation::record::write(body);

    auto [stream, emit] = hotSubject<std::string>();
    launch<std::string>(
        *dispatcher_, client_, std::move(post), emit,
        // Handed on as text: bytes that are not UTF-8 become U+FFFD.
        [](const HttpResponse& response) {
            return foundation::text::toWellFormedUtf8(response.body);
        },
        [](const Failure& failure, const HttpResponse*) {
            printFailure("getAppsListString", failure);
            return "Error:   " + failure.messageOrNull();
        },
        true);
    return stream;
}

Observable<std::vector<App>> SivlanService::getAllAppsList(const std::string& userId,
                                                           const std::string& organizationId,
                                                           const std::string& token) {
    printLine("debe llevar token::: {}", token);
    RequestApplication body;
    body.personSivlan = userId;
    body.organizationSivlan = organizationId;
    return appsList<std::vector<App>>("getAllAppsList", Stream::Cold,
                                      "/sivlanID/findInstalledAppByPersonAndOrganization", body,
                                      &token, false);
}

Observable<std::vector<App>> SivlanService::getAllApplicationsListByOrganizationId(
    const std::string& organizationId) {
    RequestApplication body;
    body.organizationSivlan = organizationId;
    return appsList<std::vector<App>>("getAllApplicationsListByOrganizationId", Stream::Hot,
                                      "/sivlanID/findNotDefaultAppByOrganization", body, nullptr,
                                      false);
}

Observable<ApplicationList> SivlanService::getDefaultAppsList(const std::string& organizationId) {
    RequestApplication body;
    body.organizationSivlan = organizationId;
    return appsList<ApplicationList>("getDefaultAppsList", Stream::Cold,
                                     "/sivlanID/findDefaultAppByOrganization", body, nullptr,
                                     false);
}

}  // namespace tarvo::appmanagement
