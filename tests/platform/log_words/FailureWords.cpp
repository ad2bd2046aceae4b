// Compiled, never run, by CheckLineWords.cmake: a failure's literal message, which lines show as
// it stands, must be a constant, so that a buffer holding outside text can only be a message
// that lines hide.
#include <string>

#include "foundation/Failure.hpp"

using tarvo::foundation::Failure;

Failure failureFor(const std::string& name) {
#if defined(RUNTIME_ARRAY)
    char buffer[32] = {};
    name.copy(buffer, sizeof buffer - 1);
    return Failure(buffer);
#elif defined(RUNTIME_TYPED_ARRAY)
    char buffer[32] = {};
    name.copy(buffer, sizeof buffer - 1);
    return Failure("NameFailure", buffer);
#elif defined(STATIC_ARRAY)
    static char buffer[32];
    name.copy(buffer, sizeof buffer - 1);
    return Failure("NameFailure", buffer, Failure());
#else
    const Failure literal("NameFailure", "no name given");
    const Failure plain("sin nombre", literal);
    char buffer[32] = {};
    name.copy(buffer, sizeof buffer - 1);
    const char* text = buffer;
    return Failure("NameFailure", std::string(buffer), Failure(text, plain));
#endif
}
