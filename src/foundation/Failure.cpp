/*
 * Implements a failure value whose data sits in one shared, constant state block. make() builds
 * the block, the accessors read it, and a cause is linked by sharing its block instead of copying
 * its contents. fromCurrentException() turns whatever is being handled into such a value.
 */
#include "foundation/Failure.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace tarvo::foundation {

namespace {

std::string demangled(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, so the buffer must go back through std::free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

Failure::Failure(std::string typeName, std::string message, std::optional<Failure> cause,
                 std::string shownMessage)
    : Failure(make(std::move(typeName), std::move(message), std::move(cause),
                   std::move(shownMessage))) {}

std::shared_ptr<const Failure::State> Failure::make(std::string typeName,
                                                    std::optional<std::string> message,
                                                    std::optional<Failure> cause,
                                                    std::optional<std::string> shownMessage) {
    return std::make_shared<const State>(State{std::move(typeName), std::move(message),
                                               cause ? cause->state_ : nullptr,
                                               std::move(shownMessage)});
}

// The pointer leads into the shared state and is valid only while something still holds that
// state. A missing message reads as empty here, but as "null" in messageOrNull().
const char* Failure::what() const noexcept {
    return state_->message ? state_->message->c_str() : "";
}

std::optional<Failure> Failure::cause() const {
    if (!state_->cause) return std::nullopt;
    return Failure(state_->cause);
}

std::string Failure::messageOrNull() const {
    return state_->message ? *state_->message : std::string("null");
}

std::string Failure::text() const {
    return state_->message ? state_->typeName + ": " + *state_->message : state_->typeName;
}

std::uintptr_t Failure::identity() const noexcept {
    return reinterpret_cast<std::uintptr_t>(state_.get());
}

// Call only while an exception is being handled: a bare throw without one ends in std::terminate.
Failure Failure::fromCurrentException() {
    try {
        throw;
    } catch (const Failure& failure) {
        return failure;
    } catch (const std::exception& e) {
        // typeid on the reference yields the thrown object's dynamic type, not std::exception.
        return Failure(demangled(typeid(e)), std::string(e.what()));
    } catch (...) {
        return Failure("unknown exception");
    }
}

}  // namespace tarvo::foundation
