#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MockBackend.hpp"
#include "bus/service/Bus.hpp"
#include "platform/MainQueue.hpp"

namespace tarvo::login::testing {

// base64url without padding, as tokens carry their parts.
inline std::string base64Url(const std::string& bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(buffer >> bits) & 0x3F]);
        }
    }
    if (bits > 0) out.push_back(kAlphabet[(buffer << (6 - bits)) & 0x3F]);
    return out;
}

// An access token of `user` that expires at `exp` (seconds since 1970).
inline std::string accessToken(const std::string& user, std::int64_t exp) {
    const std::string payload = R"({"auth_time":1600000000,"exp":)" + std::to_string(exp) +
                                R"(,"username":")" + user + "\"}";
    return base64Url(R"({"alg":"none"})") + "." + base64Url(payload) + ".sig-of-token";
}

inline constexpr std::int64_t kFuture = 1'900'000'000;
inline constexpr std::int64_t kPast = 1'600'000'000;

// The token endpoint's answer for `user`.
inline std::string tokenAnswer(const std::string& user, std::int64_t exp, bool withRefresh = true) {
    return R"({"access_token":")" + accessToken(user, exp) +
           R"(","expires_in":3600,"id_token":"idt")" +
           (withRefresh ? R"(,"refresh_token":"refresh-1")" : "") + R"(,"token_type":"Bearer"})";
}

// The host's side of the one-time passwords: it serves "GENERAR_OTP_T" and "VALIDAR_OTP_T",
// keeps what it was asked, and replies on the main queue's next turn with the scripted texts.
class FakeOtpHost {
  public:
    FakeOtpHost(std::shared_ptr<platform::MainQueue> queue) : queue_(std::move(queue)) {
        serve("GENERAR_OTP_T", "GENERAR_OTP_T_RESPONSE", &generateReply);
        serve("VALIDAR_OTP_T", "VALIDAR_OTP_T_RESPONSE", &validateReply);
    }

    std::optional<std::string> generateReply;
    std::optional<std::string> validateReply;
    std::vector<std::string> received;  // "TOPIC:parameters"

  private:
    void serve(const std::string& topic, const std::string& replyTopic,
               std::optional<std::string>* reply) {
        bus::Bus::bus().subscribe(
            topic, [this, topic, replyTopic, reply](const bus::RequestMessage& request) {
                received.push_back(topic + ":" + request.parameters().value_or("null"));
                queue_->post([replyTopic, text = *reply] {
                    bus::RequestMessage answer("host-1", std::nullopt, text);
                    bus::Bus::bus()
                        .publishAsync(replyTopic, answer)
                        .subscribe([answer](const bus::ResponseMessage&) { answer.complete(); });
                });
                return foundation::rx::Single<bus::ResponseMessage>::just(
                    bus::ResponseMessage(request.id(), "sent"));
            });
    }

    std::shared_ptr<platform::MainQueue> queue_;
};

}  // namespace tarvo::login::testing
