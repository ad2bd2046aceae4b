#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

// The host-facing message bus: the per-thread bus, the bus use case, the two messages and the
// two ports, under their exported names.

#include "sdktarvo/bus/core/boundary/Subscribable.hpp"
#include "sdktarvo/bus/core/boundary/SubscribableService.hpp"
#include "sdktarvo/bus/core/domain/RequestMessage.hpp"
#include "sdktarvo/bus/core/domain/ResponseMessage.hpp"
#include "sdktarvo/bus/core/userstory/BusStory.hpp"
#include "sdktarvo/bus/service/Bus.hpp"

using SDKTBus = tarvo::bus::Bus;
using SDKTBusStory = tarvo::bus::BusStory;
using SDKTRequestMessage = tarvo::bus::RequestMessage;
using SDKTResponseMessage = tarvo::bus::ResponseMessage;
using SDKTSubscribableService = tarvo::bus::SubscribableService;
using SDKTSubscribable = tarvo::bus::Subscribable;
