// Catalogue lists, installation and basic configuration: the catalogue's answers handed to the
// host, addressed by the signed-in user where the catalogue needs one.
#include "appmanagement/model/adapter/RequestBus.hpp"
#include "facade/RequestPattern.hpp"
#include "facade/SDKTarvoApi.hpp"
#include "foundation/text/LineText.hpp"
#include "foundation/record/Record.hpp"
#include "sdktarvo/facade/UserInfo.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::facade {

namespace {

using appmanagement::RequestBus;
namespace record = foundation::record;

// The user name of a "getUserInfo" result; a result that is no UserInfo throws its reading
// failure, which fails the host's stream.
std::string userNameOf(const std::string& userInfo) {
    return UserInfoCompanion::companion()
        .serializer()
        .read(userInfo, foundation::JsonReadMode::Lenient)
        .username();
}

// The outcome of a user-addressed operation as the host receives it: "ZuriRuvuvuziVuvazuza:::"
// and the operation's `name` before its value, "Error:" and the failure's message before a
// failure of either stage.
template <class T>
Single<T> traced(const Single<T>& chain, std::string name) {
    auto pending = Single<T>::pending();
    auto out = pending.first;
    auto host = pending.second;
    chain.subscribe(
        [host, name = std::move(name)](const T& value) {
            platform::printLine("ZuriRuvuvuziVuvazuza:::{}", platform::shown(name));
            host.onSuccess(value);
        },
        [host](const Failure& failure) {
            platform::printError("Error:{}", foundation::text::messageOf(failure));
            host.onError(failure);
        });
    return out;
}

// A catalogue operation addressed by the signed-in user: looks the user's name up, prints
// `prefix` with the name, publishes `topic` with the parameters made for that name, and gives
// `valueOf` of the answer (which throws to fail the host's stream).
template <class T>
Single<T> forSignedInUser(const std::string& name, foundation::text::Format<std::string> prefix,
                          const std::string& topic,
                          std::function<RequestBus(const std::string& userName)> parameters,
                          std::function<T(const ResponseMessage&)> valueOf) {
    auto stageTwo = [prefix, topic, parameters = std::move(parameters),
                     valueOf = std::move(valueOf)](const std::string& userName) {
        platform::printLine(prefix, userName);
        AnswerHandlers<T> handlers;
        handlers.next = [valueOf](const ResponseMessage& answer, const Reply<T>& reply) {
            reply.complete();
            reply.value(valueOf(answer));
        };
        return ask(BusCall{topic, getUUID(), record::write(parameters(userName))},
                   std::move(handlers));
    };
    return traced<T>(withUserName<T>(userNameOf, std::move(stageTwo)), name);
}

// A list answer: its text, or its error as the host's failure.
Text listOf(const ResponseMessage& answer) {
    if (!answer.isSuccess()) throw *answer.error();
    return answer.result();
}

RequestBus organizationOf(const std::string& userName, const std::string& organizationID) {
    RequestBus parameters;
    parameters.userId = userName;
    parameters.organizationId = organizationID;
    return parameters;
}

}  // namespace

Single<Text> SDKTarvoApi::getMyApplications(const std::string& organizationID) {
    return forSignedInUser<Text>(
        "getMyApplications", "test validate --sivlanid=={}", "GET_APPLICATIONS",
        [organizationID](const std::string& user) { return organizationOf(user, organizationID); },
        listOf);
}

Single<Text> SDKTarvoApi::getAllApplications(const std::string& organizationID) {
    return forSignedInUser<Text>(
        "getAllApplications", "--sivlanid=={}", "GET_ALL_APPLICATIONS",
        [organizationID](const std::string& user) { return organizationOf(user, organizationID); },
        listOf);
}

Single<bool> SDKTarvoApi::installApplication(const std::string& microAppId) {
    return forSignedInUser<bool>(
        "installApplication", "--sivlanid=={}", "INSTALL_APPLICATION",
        [microAppId](const std::string& user) {
            RequestBus parameters;
            parameters.userId = user;
            parameters.idApp = microAppId;
            return parameters;
        },
        [](const ResponseMessage& answer) { return answer.isSuccess(); });
}

Single<Text> SDKTarvoApi::getBasicConfigurationMA(const std::string& microAppId) {
    RequestBus parameters;
    parameters.idApp = microAppId;
    return passThrough<Text>(BusCall{"GET_BASIC_CONFIGURATION", "11111", record::write(parameters)},
                             [](const ResponseMessage& answer) { return answer.result(); });
}

}  // namespace tarvo::facade
