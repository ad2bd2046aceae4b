/*
 * Gives each thread its own bus, built on first use over a CommonServiceBus.
 */
#include "bus/service/Bus.hpp"

#include <memory>

#include "bus/service/CommonServiceBus.hpp"

namespace tarvo::bus {

Bus::Bus() : bus_(std::make_shared<CommonServiceBus>()) {}

Bus& Bus::bus() {
    thread_local Bus instance;
    return instance;
}

}  // namespace tarvo::bus
