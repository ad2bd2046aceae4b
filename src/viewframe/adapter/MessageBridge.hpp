/*
 * Carries one page call as three strings and presents it through the interface the bus gateway
 * takes, so the gateway can publish the call without knowing the record type. The field table ties
 * each JSON key to its member.
 */
#pragma once

#include <string>
#include <utility>

#include "foundation/record/Value.hpp"
#include "viewframe/core/boundary/enter/MessageBridgeInterface.hpp"

namespace tarvo::viewframe {

namespace record = foundation::record;

// The envelope a page posts to "_tarvoBridge_" to call a bus topic. Read strictly: all three
// keys are required and no other key is allowed.
struct MessageBridge : MessageBridgeInterface, record::Value<MessageBridge> {
    std::string identifierFunction;
    std::string operationName;
    std::string operationParameters;

    // Declared because the constructor below suppresses the implicit one; it leaves all three
    // strings empty.
    MessageBridge() = default;
    MessageBridge(std::string identifierFunction, std::string operationName,
                  std::string operationParameters)
        : identifierFunction(std::move(identifierFunction)),
          operationName(std::move(operationName)),
          operationParameters(std::move(operationParameters)) {}

    // The getters return references into this envelope, so a caller that keeps a value beyond the
    // envelope's life must copy it.
    const std::string& getIdentifierFunction() const override { return identifierFunction; }
    const std::string& getOperationName() const override { return operationName; }
    const std::string& getOperationParameters() const override { return operationParameters; }

    // With every key required, {"identifierFunction":"7","operationName":"x"} fails the read for
    // want of "operationParameters".
    static constexpr auto fields() {
        using M = MessageBridge;
        return record::fields("com.orvalis.microapps.viewframe.adapter.MessageBridge",
                              record::required("identifierFunction", &M::identifierFunction),
                              record::required("operationName", &M::operationName),
                              record::required("operationParameters", &M::operationParameters));
    }
};

}  // namespace tarvo::viewframe
