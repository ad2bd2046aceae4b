#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

// The ID-card scanner's host-facing parts under their exported names: the OCR service's card
// reading and its error answer, each with its companion (the way to the record's JSON
// serializer), and the card-rectangle detector for camera frames, which may run on any thread.

#include "sdktarvo/camera/ErrorModel.hpp"
#include "sdktarvo/camera/IneModel.hpp"
#include "sdktarvo/camera/ProcessImage.hpp"
#include "sdktarvo/camera/VNRectangleFeature.hpp"

using SDKTIneModel = tarvo::camera::IneModel;
using SDKTIneModelCompanion = tarvo::camera::IneModelCompanion;
using SDKTErrorModel = tarvo::camera::ErrorModel;
using SDKTErrorModelCompanion = tarvo::camera::ErrorModelCompanion;
using SDKTProcessImage = tarvo::camera::ProcessImage;
