/*
 * Registers four payment routes on the mock, whose answers are fixed JSON apart from a few values
 * echoed from the request. Each handler is wrapped so that the gateway key is checked first, and
 * only then its own header or body condition. A request with a wrong key therefore gets 403 even
 * when its token is missing too. The handlers keep nothing between requests, so the same request
 * gets the same answer each time.
 */
#include "PaymentRoutes.hpp"

#include "MockJson.hpp"

namespace tarvo::mockbackend {

void PaymentRoutes::addTo(MockBackend& backend) const {
    // Wraps a route's handler with the gateway-key check.
    const auto keyed = [key = apiKey](Handler handler) {
        return [key, handler](const RecordedRequest& request,
                              const std::vector<std::string>& captures) {
            // An empty key turns the check off. With a key set, a request without the header
            // compares as "" and is refused like one with another key.
            if (!key.empty() && request.header("x-api-key").value_or("") != key) {
                return Answer::json(403, R"({"message":"Forbidden"})");
            }
            return handler(request, captures);
        };
    };

    backend.route("POST", "/" + paymentStage + "/qr",
                  keyed([](const RecordedRequest& request, const std::vector<std::string>&) {
                      const std::string content = stringValue(request.body, "content");
                      // The failure is reported inside the body, with success false and code 400,
                      // while the HTTP status stays 200; a client has to read the body to notice
                      // it. Content that is absent, empty or not a string ends up here alike.
                      if (content.empty()) {
                          return Answer::json(200, R"({"payload":null,"success":false,)"
                                                   R"("msg":"content is required","code":400,)"
                                                   R"("timestamp":1700000000})");
                      }
                      return Answer::json(200, R"({"payload":)" + jsonQuoted(base64(content)) +
                                                   R"(,"success":true,"msg":"OK","code":0,)"
                                                   R"("timestamp":1700000000})");
                  }));

    backend.route("POST", "/" + paymentStage + "/validator/validate",
                  keyed([](const RecordedRequest& request, const std::vector<std::string>&) {
                      // An absent header becomes the text "null", so it takes the same 400 branch
                      // as a client that sends the word "null" itself.
                      const std::string configId = request.header("Config-Id").value_or("null");
                      if (configId == "null" || configId.empty()) {
                          return Answer::json(400, R"({"message":"Config-Id is required"})");
                      }
                      return Answer::json(200, R"({"status": "OK","data": [],"message": )" +
                                                   jsonQuoted("Documento valido para " + configId) +
                                                   "}");
                  }));

    backend.route("POST", "/" + rechargeStage + "/microapps/pase/recharge",
                  keyed([](const RecordedRequest& request, const std::vector<std::string>&) {
                      // Only the presence of a value counts here: any scheme and token pass,
                      // unlike the balance route below, which insists on a bearer token.
                      if (request.header("Authorization").value_or("").empty()) {
                          return Answer::json(401, R"({"message":"Unauthorized"})");
                      }
                      return Answer::json(200, R"({"status": "OK","data":{"descriptionCode": )"
                                               R"("Recarga exitosa","authorization": "000123"}})");
                  }));

    backend.route(
        "GET", "/" + balanceStage + "/balances/v1/serviceId/*/contract/*",
        keyed([](const RecordedRequest& request, const std::vector<std::string>& captures) {
            const std::string credential = request.header("Authorization").value_or("");
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            // "Bearer " has 7 characters, so a size of 7 means that no token follows it.
            if (credential.rfind("Bearer ", 0) != 0 || credential.size() == 7) {
                return Answer::json(401, R"({"message":"Unauthorized"})");
            }
            // The captures follow the order of the stars in the path: the service id comes back as
            // externalId and the contract as transId. Both go through jsonQuoted, so a quote in
            // the path cannot break the JSON.
            return Answer::json(
                200, R"({"responseCode":0,"responseMessage":"OK","responseSubject":"Saldo",)"
                     R"("timeStamp":"2024-01-01T00:00:00","externalId":)" +
                         jsonQuoted(captures.at(0)) + R"(,"transId":)" + jsonQuoted(captures.at(1)) +
                         R"(,"messageType":0,"requestBodyErrors":[],"pendingAmount":125.5})");
        }));
}

}  // namespace tarvo::mockbackend
