/*
 * Checks how the records that cross the bridge are read from JSON, printed, compared and hashed.
 * MessageBridge is read in strict mode, where a missing or unknown key throws and
 * readBridgeFailure hands the message back for comparison. EventBoot is read leniently, so absent
 * keys leave empty strings and extra ones are passed over. AppLoadFinishMsg involves no JSON here:
 * it starts empty and is filled through its setters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/text/TextHash.hpp"
#include "viewframe/adapter/AppLoadFinishMsg.hpp"
#include "viewframe/adapter/EventBoot.hpp"
#include "viewframe/adapter/MessageBridge.hpp"

namespace tarvo::viewframe {
namespace {

using record::Mode;

std::string readBridgeFailure(std::string_view json) {
    try {
        record::read<MessageBridge>(json, Mode::Strict);
    } catch (const foundation::Failure& failure) {
        return failure.messageOrNull();
    }
    return "no failure";
}

TEST(MessageBridge, ReadsStrictlyInAnyKeyOrder) {
    // The parameters are JSON text inside a JSON string. Reading removes one level of escaping and
    // leaves the inner object as plain text, {"a":1}.
    const auto m = record::read<MessageBridge>(
        R"({"operationParameters":"{\"a\":1}","identifierFunction":"cb7","operationName":"getUserInfo"})",
        Mode::Strict);
    EXPECT_EQ(m, MessageBridge("cb7", "getUserInfo", R"({"a":1})"));
    EXPECT_EQ(m.toString(),
              R"(MessageBridge(identifierFunction=cb7, operationName=getUserInfo, operationParameters={"a":1}))");
    EXPECT_NE(m, MessageBridge("cb7", "getUserInfo", "{}"));

    EXPECT_EQ(readBridgeFailure(R"({"identifierFunction":"a","operationName":"b"})"),
              "Field 'operationParameters' is required, but it was missing");
    // An empty operationParameters counts as present: the failure names only the key that is
    // absent.
    EXPECT_EQ(readBridgeFailure(R"({"operationParameters":"","operationName":"b"})"),
              "Field 'identifierFunction' is required, but it was missing");
    // Only part of the message is matched, so wording around it may vary.
    EXPECT_NE(readBridgeFailure(
                  R"({"identifierFunction":"a","operationName":"b","operationParameters":"","x":""})")
                  .find("Encountered an unknown key x"),
              std::string::npos);
}

TEST(MessageBridge, HashCombinesTheFieldsInOrder) {
    const MessageBridge m("a", "b", "c");
    using foundation::text::textHash;
    // Comes to 961 * hash(a) + 31 * hash(b) + hash(c) modulo 2^32; the unsigned casts make
    // overflow wrap, where signed arithmetic would be undefined.
    const std::uint32_t expected =
        (31u * static_cast<std::uint32_t>(textHash("a")) + static_cast<std::uint32_t>(textHash("b"))) * 31u +
        static_cast<std::uint32_t>(textHash("c"));
    EXPECT_EQ(static_cast<std::uint32_t>(m.hashCode()), expected);
}

TEST(EventBoot, ReadsLenientlyWithEmptyDefaults) {
    const auto boot = record::read<EventBoot>(
        R"({"instanceId":"xxx","eventName":"sendBootInformation","other":[1]})", Mode::Lenient);
    EXPECT_EQ(boot.toString(), "EventBoot(instanceId=xxx, eventName=sendBootInformation)");
    const auto empty = record::read<EventBoot>("{}", Mode::Lenient);
    EXPECT_EQ(empty.toString(), "EventBoot(instanceId=, eventName=)");
    EXPECT_EQ(empty, EventBoot{});
}

TEST(AppLoadFinishMsg, StartsEmptyAndTakesBothIds) {
    AppLoadFinishMsg message;
    EXPECT_EQ(message.toString(), "AppLoadFinishMsg(idApp=, idOpen=)");
    EXPECT_EQ(message, AppLoadFinishMsg());
    message.setIdApp("app1");
    message.setIdOpen("xxx");
    EXPECT_EQ(message.toString(), "AppLoadFinishMsg(idApp=app1, idOpen=xxx)");
    EXPECT_EQ(message, AppLoadFinishMsg("app1", "xxx"));
    // Equal records must hash alike, whether filled by setters or by the constructor.
    EXPECT_EQ(message.hashCode(), AppLoadFinishMsg("app1", "xxx").hashCode());
}

}  // namespace
}  // namespace tarvo::viewframe
