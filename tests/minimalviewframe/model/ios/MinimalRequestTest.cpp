/*
 * Checks the envelope that carries a function name, its arguments and an operation id, all three
 * as required texts. The arguments stay an opaque text: JSON inside them is kept escaped, and an
 * object in their place is refused. One test maps raw texts to the rewritten envelope or to an
 * error with its offset, and the other covers equality, text form and hash.
 */
#include <gtest/gtest.h>

#include <string>

#include "../RecordChecks.hpp"
#include "minimalviewframe/model/ios/MinimalRequest.hpp"

namespace tarvo::minimalviewframe {
namespace {

using testing::expectReads;
using testing::In;
using testing::textHash;

TEST(MinimalRequest, StrictReadingOfTheEnvelope) {
    // In {"functionName":"ñ😀","x":{"a":1}} the emoji takes offsets 18 and 19, so the brace opening
    // the value of x is at 26 and the error says 27. With a second object appended, the first ends
    // at 47 and reading stops at 48 of 50.
    expectReads<MinimalRequest>({
        {R"({"operationId":"7","args":"{\"user\":\"ana\"}","functionName":"login"})", In::Strict,
         R"({"functionName":"login","args":"{\"user\":\"ana\"}","operationId":"7"})"},
        // Bare tokens are texts; a repeated key keeps its last value.
        {R"({"functionName":getUserInfo,"args":5,"operationId":42,"operationId":43})", In::Strict,
         R"({"functionName":"getUserInfo","args":"5","operationId":"43"})"},
        {R"( {"functionName":"getUserInfo","args":"","operationId":"1"} )", In::Strict,
         R"({"functionName":"getUserInfo","args":"","operationId":"1"})"},
        {R"({})", In::Strict, "Field 'functionName' is required, but it was missing"},
        {R"({"functionName":"getUserInfo","operationId":"1"})", In::Strict,
         "Field 'args' is required, but it was missing"},
        {R"({"functionName":"login","args":{"user":"ana"},"operationId":"1"})", In::Strict,
         "Invalid JSON at 31: Expected string or non-null literal"},
        {R"({"functionName":"login","args":null,"operationId":"1"})", In::Strict,
         "Invalid JSON at 31: Expected string or non-null literal"},
        // An undeclared key fails at once, before the missing keys are looked at, just past
        // the first token of its value; offsets count UTF-16 units (ñ one, 😀 two).
        {R"({"callback":"cb"})", In::Strict,
         "Invalid JSON at 16: Encountered an unknown key callback"},
        {R"({"functionName":"ñ😀","x":{"a":1}})", In::Strict,
         "Invalid JSON at 27: Encountered an unknown key x"},
        {R"({"functionName":"a","args":"","operationId":"1"}{})", In::Strict,
         "Reader has not consumed the whole input: stopped at offset 48 of 50"},
        {R"(["login"])", In::Strict, "Invalid JSON at 0: Expected '{, kind: CLASS'"},
    });
}

TEST(MinimalRequest, ValueSemantics) {
    const auto envelope =
        record::read<MinimalRequest>(R"({"functionName":"login","args":"{}","operationId":"7"})");
    EXPECT_EQ(envelope.toString(), "MinimalRequest(functionName=login, args={}, operationId=7)");
    const auto reordered =
        record::read<MinimalRequest>(R"({"operationId":"7","functionName":"login","args":"{}"})");
    EXPECT_EQ(envelope, reordered);
    // Works out ((hash(functionName) * 31) + hash(args)) * 31 + hash(operationId) by hand, in
    // unsigned arithmetic so that overflow wraps before the cast back to signed.
    const std::uint32_t expected = (static_cast<std::uint32_t>(textHash("login")) * 31u +
                                    static_cast<std::uint32_t>(textHash("{}"))) *
                                       31u +
                                   static_cast<std::uint32_t>(textHash("7"));
    EXPECT_EQ(envelope.hashCode(), static_cast<std::int32_t>(expected));
    // Only the case of one letter differs, so equality must be case-sensitive.
    EXPECT_NE(envelope, record::read<MinimalRequest>(
                            R"({"functionName":"Login","args":"{}","operationId":"7"})"));
}

}  // namespace
}  // namespace tarvo::minimalviewframe
