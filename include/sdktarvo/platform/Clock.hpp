#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>

#include "sdktarvo/Export.hpp"

namespace tarvo::platform {

// The wall clock.
class SDKT_EXPORT Clock {
public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock() = default;

    // Milliseconds since 1970-01-01 00:00:00 UTC. Safe to call from any thread.
    virtual std::int64_t nowMillis() const = 0;

    // Whole seconds since 1970.
    std::int64_t nowSeconds() const { return nowMillis() / 1000; }
};

// The system's real-time clock.
class SDKT_EXPORT SystemClock final : public Clock {
public:
    std::int64_t nowMillis() const override;
};

}  // namespace tarvo::platform
