// Payments and photo requests over the real topics: the three requests the host serves, and a
// micro-app payment's outcome read from the stored record, recharged through the core
// functions against the mock's recharge gateway and told to the page on "MICROAPP_EVENTS".

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "StartedLibrary.hpp"
#include "appmanagement/model/adapter/RequestBus.hpp"
#include "bus/core/domain/UnservedTopic.hpp"
#include "appmanagement/model/adapter/State.hpp"
#include "foundation/json/JsonReader.hpp"
#include "foundation/record/Record.hpp"
#include "sdktarvo/facade/PaymentMAInfo.hpp"

namespace tarvo::facade::testing {
namespace {

using bus::RequestMessage;
using bus::ResponseMessage;
using foundation::rx::Single;
using Text = std::optional<std::string>;
namespace record = foundation::record;

// A payment as it lies in the store before the host reports its outcome: it has no
// transactionNumber or paymentMethod yet. The undeclared futureKey makes the tests depend on a
// lenient read of the stored text.
constexpr char kStored[] =
    R"({"appId":"A1","cardNumber":"4111111111111111","idCom":"C7","idGrp":"G2",)"
    R"("checkDigit":9,"amount":150.5,"futureKey":{"x":1}})";
// The uneven spacing matters, since the page's event is compared with this text character by
// character; an answer parsed and written anew would not match.
constexpr char kRechargeAnswer[] =
    R"({"status": "OK","data":{"descriptionCode": "Recarga exitosa","authorization": "000123"}})";

// Adds direct access to the bus next to the api: the state topics fill and inspect the store, and
// a subscription stands in for the page. The tests can so check a payment from its stored record
// through to its event.
class PaymentOperationsTest : public StartedLibrary {
  protected:
    // Publishes one catalogue state request and answers its result.
    Text stateRequest(const std::string& topic, const std::string& idState,
                      const std::string& state = "") {
        appmanagement::RequestBus parameters;
        parameters.idState = idState;
        parameters.state = state;
        // The callback writes to this local by reference, so the helper is for topics that answer
        // while subscribe runs. Without an answer by then, the result stays absent.
        Text result;
        bus::Bus::bus()
            .publishAsync(topic, RequestMessage("t", "", record::write(parameters)))
            .subscribe([&](const ResponseMessage& answer) { result = answer.result(); });
        return result;
    }
    // GET_STATE answers a State record as text; the stored payment is the text in its data field.
    std::string storedData(const std::string& idState) {
        return record::read<appmanagement::State>(stateRequest("GET_STATE", idState).value_or(""),
                                                  record::Mode::Strict)
            .data;
    }

    // Serves "MICROAPP_EVENTS" as a page's frame would, keeping every event.
    std::shared_ptr<std::vector<RequestMessage>> servePages() {
        // The subscription and the test share this vector, so it lives as long as either holds it.
        // Each event is answered at once with "true" under its own id.
        auto events = std::make_shared<std::vector<RequestMessage>>();
        bus::Bus::bus().subscribe("MICROAPP_EVENTS", [events](const RequestMessage& request) {
            events->push_back(request);
            return Single<ResponseMessage>::just(ResponseMessage(request.id(), "true"));
        });
        return events;
    }

    // Counts the recharges that reached the backend over HTTP. One answered on the bus by an
    // interceptor does not show up here.
    std::size_t recharges() const {
        const auto all = backend.requests();
        return std::count_if(all.begin(), all.end(), [](const auto& r) {
            return r.path == "/dev/microapps/pase/recharge";
        });
    }

    // One whole value and then the end of the text: without expectEnd, a valid value followed by
    // leftovers would pass. A Failure from the reader is the negative answer.
    static bool isJson(const std::string& text) {
        try {
            foundation::json::JsonReader reader(text);
            reader.skipValue();
            reader.expectEnd();
            return true;
        } catch (const foundation::Failure&) {
            return false;
        }
    }
};

// The process's threads at this moment, one entry each in /proc/self/task.
std::size_t threadsNow() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// Every request builds its graph of clients while it is published and keeps it until its answer
// has come, so a client that started a worker of its own would show as a thread here.
TEST_F(PaymentOperationsTest, RequestsShareTheOneHttpClientAndStartNoThread) {
    run([&] {
        // Counted inside run, so the threads that already exist at this point belong to the
        // baseline and only later ones make a difference.
        const std::size_t before = threadsNow();
        // Each callback holds its own share of its list, so the outer vector can grow and move its
        // elements while answers are still to come.
        std::vector<std::shared_ptr<std::vector<ResponseMessage>>> answers;
        std::vector<RequestMessage> requests;
        // generarQR appears twice with different contents, so a client made per request, not just
        // per topic, would show too.
        const std::pair<const char*, const char*> published[] = {
            {"generarQR", R"({"content":"hola","format":"PNG","width":200,"height":200})"},
            {"generarQR", R"({"content":"adios","format":"PNG","width":200,"height":200})"},
            {"checkBalance", R"({"serviceId":"S1","contractNumber":"C1"})"},
            {"externalValidation", R"({"configId":"cfg","json":"{}"})"},
            {"recharge", kStored},
        };
        for (const auto& [topic, parameters] : published) {
            // The reference is good only until the next emplace_back, which may move the elements;
            // it is used within this pass alone.
            const RequestMessage& request = requests.emplace_back("p", "", parameters);
            auto seen = answers.emplace_back(std::make_shared<std::vector<ResponseMessage>>());
            bus::Bus::bus()
                .publishAsync(topic, request)
                .subscribe([seen](const ResponseMessage& answer) { seen->push_back(answer); });
        }
        // The login is started but not awaited, so the first count is taken before the test runs
        // the main queue for any answer.
        auto signedIn = api.login(kUser, kPassword);
        EXPECT_EQ(threadsNow(), before);

        const auto token = await(signedIn);
        EXPECT_TRUE(token.value && *token.value) << token.failureMessage();
        // One answer for each request is enough, whatever it says: the test is about threads, not
        // about results.
        EXPECT_TRUE(queue->runUntil([&] {
            return std::all_of(answers.begin(), answers.end(),
                               [](const auto& seen) { return !seen->empty(); });
        }));
        // The second count finds a thread started while the answers were handled, provided it is
        // still running. The single client below covers the login and all five requests.
        EXPECT_EQ(threadsNow(), before);
        EXPECT_EQ(httpClientsMade, 1);
    });
}

TEST_F(PaymentOperationsTest, HostRequestsArePublishedAsTheHostExpectsAndFinishedOnce) {
    run([&] {
        struct Case {
            std::function<void()> call;
            const char* topic;
            const char* id;  // nullptr: a fresh one
            const char* parameters;
            const char* answerLine;
        };
        // takePhoto sends a fixed id and empty parameters, responsePayment passes its two
        // arguments on as id and parameters, and requestPayment makes a new id for a fixed text.
        const Case cases[] = {
            {[&] { api.takePhoto(); }, "TAKE_PHOTO", "XXXX", "",
             "--------------------------ZuriRuvuvuziVuvazuza:::Response Take Photo"},
            {[&] { api.responsePayment("m1", "r"); }, "RESPONSE_PAYMENT", "m1", "r",
             "--------------------------ZuriRuvuvuziVuvazuza:::Response Payment"},
            {[&] { api.requestPayment(); }, "PAYMENT_SERVICE", nullptr,
             R"({"key":"value1","key2":"value2"})",
             "--------------------------ZuriRuvuvuziVuvazuza:::Payment"},
        };
        for (const auto& c : cases) {
            // Nobody serves the topic yet: a line, and the host's call returns.
            log.log().clear();
            c.call();
            // The whole log is compared, so the unserved topic must give this one line and nothing
            // else.
            EXPECT_EQ(lines(), Lines{"-------------------------Error:" +
                                     messageInLine(bus::unservedTopic(c.topic))});

            // The host serves it (in lower case) and answers later, twice.
            std::vector<RequestMessage> received;
            // The facade publishes on "TAKE_PHOTO" while the host listens on "take_photo"; the
            // request must arrive all the same, so topics match without regard to case.
            std::string lower(c.topic);
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            // The handler refers to the list of this pass and stays subscribed after it, so a
            // topic may be called only within its own pass of the loop.
            bus::Bus::bus().subscribe(lower, [&](const RequestMessage& request) {
                received.push_back(request);
                // This stream does not settle by itself, so the answer can come only through the
                // emitter of the request, as from a host that answers later.
                return Single<ResponseMessage>::pending().first;
            });
            log.log().clear();
            // Two calls are needed to tell a fixed id from a fresh one: the first kind repeats,
            // the second must differ.
            c.call();
            c.call();
            ASSERT_EQ(received.size(), 2u) << c.topic;
            for (const auto& request : received) {
                if (c.id) {
                    EXPECT_EQ(request.id(), c.id);
                }
                EXPECT_EQ(request.headers(), Text(""));
                EXPECT_EQ(request.parameters(), Text(c.parameters));
            }
            if (!c.id) {
                EXPECT_NE(received[0].id(), received[1].id());
            }
            // While the host has not answered, the facade prints nothing, neither an answer nor an
            // error.
            EXPECT_EQ(lines(), Lines{});
            const auto& first = received.front();
            // The first answer completes the request. The second, "again", must be ignored, which
            // the single line below shows. The other received request stays unanswered and so adds
            // no line.
            first.emitter().onNext(ResponseMessage(first.id(), "ok"));
            first.emitter().onNext(ResponseMessage(first.id(), "again"));
            EXPECT_TRUE(first.emitter().isCompleted());
            EXPECT_EQ(lines(), Lines{c.answerLine});
        }
        EXPECT_TRUE(api.generateDisposable().isDisposed() == false);
    });
}

TEST_F(PaymentOperationsTest, APaidPaymentIsRechargedAndThePageGetsTheGatewayAnswer) {
    run([&] {
        signIn();  // the recharge goes with the user's token
        // The payment has to be in the store first, because the outcome reported below names it
        // only by "trx-1".
        ASSERT_TRUE(stateRequest("SET_STATE", "trx-1", kStored));
        const auto events = servePages();
        log.log().clear();

        // The code "0" means paid, so no description is needed. The stored record is read,
        // completed with "tarjeta" and a transaction number, and sent to the gateway.
        api.responsePaymentMA("0", std::nullopt, "AUTH-778899", "trx-1", "tarjeta");
        ASSERT_TRUE(queue->runUntil([&] { return !events->empty(); }));
        // Waiting for the first event is not enough: the rest of the work must run too, or a
        // second event or recharge would escape the counts below.
        settle();

        // Exactly one recharge is required before the search below, whose iterator is then
        // dereferenced without a further check.
        ASSERT_EQ(recharges(), 1u);
        const auto sent = backend.requests();
        const auto recharge = std::find_if(sent.begin(), sent.end(), [](const auto& r) {
            return r.path == "/dev/microapps/pase/recharge";
        });
        // The strict read would refuse futureKey, so the body sent holds only declared keys
        // although the stored record has one more.
        const PaymentMAInfo paid = PaymentMAInfoCompanion::companion().serializer().read(
            recharge->body, foundation::JsonReadMode::Strict);
        EXPECT_EQ(paid.paymentMethod(), "tarjeta");
        // The transaction number cannot be known beforehand. It is checked to have at most six
        // digits and then taken over into the expected values.
        EXPECT_GE(paid.transactionNumber(), 0);
        EXPECT_LE(paid.transactionNumber(), 999999);
        // Apart from the number and the payment method, the payment sent equals the stored one.
        EXPECT_EQ(paid, PaymentMAInfo("A1", "4111111111111111", "C7", "G2", 9, 150.5F,
                                      paid.transactionNumber(), "tarjeta"));

        ASSERT_EQ(events->size(), 1u);
        // The event is addressed by the appId of the stored record, A1, which goes into the
        // headers as instanceId.
        EXPECT_EQ(events->front().headers(),
                  Text(R"({   "instanceId": "A1",   "eventName":"responseRecharge"})"));
        EXPECT_EQ(events->front().parameters(), Text(kRechargeAnswer));
        EXPECT_EQ(storedData("trx-1"), kStored);  // never written back

        const Lines printed = lines();
        const std::string number = std::to_string(paid.transactionNumber());
        // These lines must be present, in no particular order and with others allowed between
        // them.
        for (const char* expected :
             {"---------------responsePaymentMA-----------------",
              "-------------.................-------------------",
              "-------------.Recharge Complete.-------------------"}) {
            EXPECT_NE(std::find(printed.begin(), printed.end(), expected), printed.end())
                << expected;
        }
        // The printed number must be the one that went to the gateway. The authorization appears
        // only in the form inLine gives it.
        EXPECT_NE(std::find(printed.begin(), printed.end(),
                            "---authorizationId==" + inLine(std::string("AUTH-778899")) +
                                "---transactionNumber==" + number),
                  printed.end());
        // Neither the authorization nor the card number may stand in full in any line, not just in
        // those expected above.
        for (const auto& line : printed) {
            EXPECT_EQ(line.find("AUTH-778899"), std::string::npos) << line;
            EXPECT_EQ(line.find("4111111111111111"), std::string::npos) << line;
        }
    });
}

TEST_F(PaymentOperationsTest, UnpaidOrUnreadablePaymentsAndARechargeWithoutResult) {
    run([&] {
        ASSERT_TRUE(stateRequest("SET_STATE", "trx-1", kStored));
        // Once read, this appId is A"1, so the quote has to be escaped again when it goes into the
        // headers of the event.
        ASSERT_TRUE(stateRequest(
            "SET_STATE", "trx-quote",
            R"({"appId":"A\"1","cardNumber":"4111","idCom":"C","idGrp":"G","checkDigit":1,"amount":2})"));
        // The store accepts the incomplete payment as plain text; the missing keys matter only
        // when the outcome is reported.
        ASSERT_TRUE(stateRequest("SET_STATE", "trx-bad", R"({"appId":"A1"})"));
        const auto events = servePages();

        struct Case {
            const char* code;
            Text description;
            const char* trx;
            Text headers;  // absent: no event
            Text parameters;
        };
        const Text toA1(R"({   "instanceId": "A1",   "eventName":"responseRecharge"})");
        // Only the exact text "0" is paid: "00" and " 0" have the same numeric value and still
        // count as refused. A refusal without a description tells the page the word "null". The
        // last row is paid, but its record cannot be read.
        const Case cases[] = {
            {"00", std::string("Fondos insuficientes"), "trx-1", toA1,
             std::string(R"({"status": "BAD","data": { "descriptionCode": "Fondos insuficientes"}})")},
            {" 0", std::nullopt, "trx-1", toA1,
             std::string(R"({"status": "BAD","data": { "descriptionCode": "null"}})")},
            // Quotes in the description and in the page's id stay inside their strings.
            {"51", std::string(R"(dijo "no")"), "trx-quote",
             std::string(R"({   "instanceId": "A\"1",   "eventName":"responseRecharge"})"),
             std::string(R"({"status": "BAD","data": { "descriptionCode": "dijo \"no\""}})")},
            // No record stored, or one missing required keys: nobody to tell.
            {"00", std::string("x"), "trx-none", std::nullopt, std::nullopt},
            {"0", std::nullopt, "trx-bad", std::nullopt, std::nullopt},
        };
        for (const auto& c : cases) {
            events->clear();
            log.log().clear();
            api.responsePaymentMA(c.code, c.description, "AUTH-1", c.trx, "tarjeta");
            // Some rows produce no event, so there is nothing to wait for; letting all work finish
            // also makes an empty list mean that none is coming.
            settle();
            if (!c.headers) {
                EXPECT_TRUE(events->empty()) << c.trx;
                const Lines printed = lines();
                // rfind from position 0 tests the start of the line. Either failure is accepted,
                // for a record that is not there and for one that lacks keys.
                EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [](const auto& line) {
                    return line.rfind("ErrorJsonDecodingFailure: ", 0) == 0 ||
                           line.rfind("ErrorMissingFieldFailure: ", 0) == 0;
                })) << c.trx;
                continue;
            }
            ASSERT_EQ(events->size(), 1u) << c.code;
            EXPECT_EQ(events->front().headers(), c.headers);
            EXPECT_EQ(events->front().parameters(), c.parameters);
            // Parsing both texts shows that quotes taken from the description or the appId do not
            // end their strings early.
            EXPECT_TRUE(isJson(*events->front().headers()));
            EXPECT_TRUE(isJson(*events->front().parameters()));
        }
        // None of the five outcomes may reach the gateway, not even the one with code "0", since
        // its record was unreadable.
        EXPECT_EQ(recharges(), 0u);

        // A recharge answered with an error and no result: the page hears of the failure.
        bus::Bus::bus().intercept("recharge", 0, [](const RequestMessage& request) {
            // The interceptor answers in place of the gateway, with a failure and no result. It
            // stays in force for the rest of the test.
            return Single<ResponseMessage>::just(
                ResponseMessage(request.id(), std::nullopt, foundation::Failure("sin \"saldo\"")));
        });
        events->clear();
        api.responsePaymentMA("0", std::nullopt, "AUTH-1", "trx-1", "tarjeta");
        settle();
        ASSERT_EQ(events->size(), 1u);
        // Success and failure use the same event name and address; the page tells them apart by
        // the status in the parameters.
        EXPECT_EQ(events->front().headers(), toA1);
        const std::string parameters = events->front().parameters().value_or("");
        EXPECT_TRUE(isJson(parameters)) << parameters;
        // Only the start is fixed here, and the next check looks for the failure's own text. What
        // stands between the two is left open.
        EXPECT_EQ(parameters.rfind(R"({"status": "BAD","data": { "descriptionCode": "Message was not delivered)", 0), 0u)
            << parameters;
        // In this raw string \n is a backslash and an n: the line break of the message must arrive
        // escaped, like the quotes around saldo, for the parameters to remain JSON.
        EXPECT_NE(parameters.find(R"(\nFailure: sin \"saldo\""}})"), std::string::npos) << parameters;
        // Still none, because the payment was taken as paid but its recharge ended at the
        // interceptor.
        EXPECT_EQ(recharges(), 0u);
    });
}

}  // namespace
}  // namespace tarvo::facade::testing
