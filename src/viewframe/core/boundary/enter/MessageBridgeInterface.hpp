#pragma once

#include <string>

namespace tarvo::viewframe {

// A page's call of a bus topic, as the bus gateway takes it.
class MessageBridgeInterface {
public:
    virtual ~MessageBridgeInterface() = default;

    // The page's callback id: the bus request's id and the first argument of the page call
    // that returns the result.
    virtual const std::string& getIdentifierFunction() const = 0;
    // The bus topic, exactly as the page wrote it.
    virtual const std::string& getOperationName() const = 0;
    // The call's parameters, handed to the bus unchanged.
    virtual const std::string& getOperationParameters() const = 0;
};

}  // namespace tarvo::viewframe
