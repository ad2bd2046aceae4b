#pragma once

// The ID-card scanner's records under their exported names: the OCR service's card reading
// and its error answer, each with its companion (the way to the record's JSON serializer).

#include "sdktarvo/camera/ErrorModel.hpp"
#include "sdktarvo/camera/IneModel.hpp"

using SDKTIneModel = tarvo::camera::IneModel;
using SDKTIneModelCompanion = tarvo::camera::IneModelCompanion;
using SDKTErrorModel = tarvo::camera::ErrorModel;
using SDKTErrorModelCompanion = tarvo::camera::ErrorModelCompanion;
