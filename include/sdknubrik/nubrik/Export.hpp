#pragma once

// The companion is built with hidden visibility: only what carries this mark is visible to the
// host. Exception types need it too, so that a host can catch them by type.
#define NUBRIK_EXPORT __attribute__((visibility("default")))
