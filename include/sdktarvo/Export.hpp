#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

// Marks a declaration that the shared library exports. The library is built with hidden
// symbols, so everything without this mark stays internal.
#ifndef SDKT_EXPORT
#define SDKT_EXPORT __attribute__((visibility("default")))
#endif
