// Compiled, never run, by CheckLineWords.cmake: the words of a line must be a literal with one
// "{}" per value, so that outside text can reach a line only as a value.
#include <string>

#include "platform/LogLine.hpp"

void printSomething(const std::string& text) {
#if defined(RUNTIME_WORDS)
    tarvo::platform::printLine(text);
#elif defined(RUNTIME_ERROR_WORDS)
    tarvo::platform::printError(text.c_str());
#elif defined(MISSING_VALUE)
    tarvo::platform::printLine("a {} b {}", text);
#elif defined(EXTRA_VALUE)
    tarvo::platform::printLine("a {}", text, 1);
#else
    tarvo::platform::printLine("a {} b", text);
    tarvo::platform::printError("{}", text);
#endif
}
