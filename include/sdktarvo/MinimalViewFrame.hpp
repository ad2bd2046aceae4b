#pragma once

// The minimal frame's host-facing parts under their exported names: the native-operation
// request its page sends over the bus, with its companion (the way to the record's JSON
// serializer).

#include "sdktarvo/minimalviewframe/ExecuteOperationInfo.hpp"

using SDKTExecuteOperationInfo = tarvo::minimalviewframe::ExecuteOperationInfo;
using SDKTExecuteOperationInfoCompanion = tarvo::minimalviewframe::ExecuteOperationInfoCompanion;
