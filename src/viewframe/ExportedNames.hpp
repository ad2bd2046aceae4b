#pragma once

// The classic frame's faces towards the host: its launch-configuration record with the record
// interfaces, and the frame-view interfaces, under their exported names. Internal for now: the
// record rests on the record mechanism and the JSON reader, which are not public headers yet.

#include "sdktarvo/MinimalViewFrame.hpp"
#include "viewframe/adapter/ConfigurationImpl.hpp"
#include "viewframe/core/boundary/exit/ViewFramePresenterInterface.hpp"
#include "viewframe/core/userstory/BaseViewFrameInterface.hpp"

using SDKTOVMABEConfigurationImpl = tarvo::viewframe::ConfigurationImpl;
using SDKTOVMABEConfiguration = tarvo::viewframe::Configuration;
using SDKTOVMABETopBar = tarvo::viewframe::TopBar;
using SDKTOVMABETabBar = tarvo::viewframe::TabBar;
using SDKTOVMABEProfileInformation = tarvo::viewframe::ProfileInformation;
using SDKTOVMABEResources = tarvo::viewframe::Resources;
using SDKTOVMABEExposedFunctionalities = tarvo::viewframe::ExposedFunctionalities;
