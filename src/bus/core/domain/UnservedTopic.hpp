#pragma once

#include <string>
#include <string_view>

#include "foundation/MadeFailure.hpp"

namespace tarvo::bus {

// The bus's refusal to publish on a topic nobody serves on the calling thread, made here and
// recognised here by the callers that treat it apart from other failures (an optional topic
// that no host serves, a library not started on the thread).
inline constexpr char kUnservedTopicWords[] = "No topic is registered under key: {}";
inline constexpr std::string_view kUnservedTopicPrefix(kUnservedTopicWords,
                                                       sizeof kUnservedTopicWords - 3);

// "No topic is registered under key: " and `topic` as passed (callers look for the text with
// the topic in their own capitals). Log lines show the topic when it is a short token, as the
// library's topic names are; one a page made up may be anything.
inline foundation::Failure unservedTopic(std::string_view topic) {
    return foundation::madeFailure("Failure", kUnservedTopicWords, foundation::text::token(topic));
}

// Whether `failure` is that refusal, for any topic or for `topic` exactly as passed.
inline bool isUnservedTopic(const foundation::Failure& failure) {
    return failure.message() && failure.message()->starts_with(kUnservedTopicPrefix);
}
inline bool isUnservedTopic(const foundation::Failure& failure, std::string_view topic) {
    return isUnservedTopic(failure) &&
           std::string_view(*failure.message()).substr(kUnservedTopicPrefix.size()) == topic;
}

}  // namespace tarvo::bus
