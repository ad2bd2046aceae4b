#pragma once

#include <string>

#include "foundation/json/JsonWriter.hpp"
#include "foundation/record/Record.hpp"
#include "minimalviewframe/model/ios/MinimalRequest.hpp"

namespace tarvo::privacy {

// A classic page's call as the page posts it: the callback id, the topic and its parameters.
inline std::string classicEnvelope(const std::string& id, const std::string& topic,
                                   const std::string& parameters) {
    std::string out;
    foundation::json::JsonWriter writer(out);
    writer.beginObject();
    writer.key("identifierFunction");
    writer.string(id);
    writer.key("operationName");
    writer.string(topic);
    writer.key("operationParameters");
    writer.string(parameters);
    writer.endObject();
    return out;
}

// A minimal page's call as the page posts it: the operation, its arguments and the page's id
// for the answer.
inline std::string minimalCall(const std::string& operation, const std::string& args,
                               const std::string& operationId = "op-1") {
    return foundation::record::write(
        minimalviewframe::MinimalRequest{{}, operation, args, operationId});
}

}  // namespace tarvo::privacy
