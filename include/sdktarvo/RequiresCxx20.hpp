#pragma once

// Every public header includes this one first: compiled as an earlier C++, the headers would
// fail on their first C++20 construct with hundreds of lines that never name the cause.
#if !defined(__cplusplus) || __cplusplus <= 201703L
#error "SDKTarvo's headers need C++20: compile with -std=c++20 or later (CMake: cxx_std_20)"
// Stops the compiler here, so that the line above is the one the reader gets.
#include "SDKTarvo needs C++20 (see the error above)"
#endif
