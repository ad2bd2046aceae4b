/*
 * Hands out SDKTARVO_VERSION with the value compiled into this source.
 */
#include "sdktarvo/Version.hpp"

namespace tarvo {

const char* version() { return SDKTARVO_VERSION; }

}  // namespace tarvo
