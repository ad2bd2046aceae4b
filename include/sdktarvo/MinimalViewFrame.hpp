#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

// The minimal frame's host-facing parts under their exported names: the frame a host builds on
// a screen of its own, the native-operation request its page sends over the bus, with its
// companion (the way to the record's JSON serializer), the frame-view and presenter
// interfaces, and the launch configuration the frame reads (its dConfig).

#include "sdktarvo/minimalviewframe/ExecuteOperationInfo.hpp"
#include "sdktarvo/minimalviewframe/view/ExportedMinimalViewFrame.hpp"
#include "sdktarvo/viewframe/adapter/ConfigurationImpl.hpp"
#include "sdktarvo/viewframe/core/boundary/exit/ViewFramePresenterInterface.hpp"
#include "sdktarvo/viewframe/core/userstory/BaseViewFrameInterface.hpp"

using SDKTMinimalViewFrame = tarvo::minimalviewframe::ExportedMinimalViewFrame;
using SDKTOVMABBBaseViewFrameInterface = tarvo::viewframe::BaseViewFrameInterface;
using SDKTOVMABBViewFramePresenterInterface = tarvo::viewframe::ViewFramePresenterInterface;
using SDKTExecuteOperationInfo = tarvo::minimalviewframe::ExecuteOperationInfo;
using SDKTExecuteOperationInfoCompanion = tarvo::minimalviewframe::ExecuteOperationInfoCompanion;
