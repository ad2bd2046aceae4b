#pragma once

// The host-facing message bus: the per-thread bus, the bus use case, the two messages and the
// two ports, under their exported names.

#include "bus/core/boundary/Subscribable.hpp"
#include "bus/core/boundary/SubscribableService.hpp"
#include "bus/core/domain/RequestMessage.hpp"
#include "bus/core/domain/ResponseMessage.hpp"
#include "bus/core/userstory/BusStory.hpp"
#include "bus/service/Bus.hpp"
#include "bus/service/CommonServiceBus.hpp"

using SDKTBus = tarvo::bus::Bus;
using SDKTBusStory = tarvo::bus::BusStory;
using SDKTRequestMessage = tarvo::bus::RequestMessage;
using SDKTResponseMessage = tarvo::bus::ResponseMessage;
using SDKTSubscribableService = tarvo::bus::SubscribableService;
using SDKTSubscribable = tarvo::bus::Subscribable;
