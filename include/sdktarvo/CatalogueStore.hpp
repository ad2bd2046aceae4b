#pragma once

// The host-facing catalogue database: the opener and the typed database with its three query
// groups (each also offers transaction()), under their exported names.

#include "appmanagement/store/configuration/DBHelper.hpp"
#include "appmanagement/store/periphery/repository/data/ApplicationQueries.hpp"
#include "appmanagement/store/periphery/repository/data/Database.hpp"
#include "appmanagement/store/periphery/repository/data/RecordMAQueries.hpp"
#include "appmanagement/store/periphery/repository/data/StateQueries.hpp"

using SDKTOVMAAMEDBHelper = tarvo::appmanagement::DBHelper;
using SDKTOVMAAMEDatabase = tarvo::appmanagement::Database;
using SDKTOVMAAMEApplicationQueries = tarvo::appmanagement::ApplicationQueries;
using SDKTOVMAAMERecordMAQueries = tarvo::appmanagement::RecordMAQueries;
using SDKTOVMAAMEStateQueries = tarvo::appmanagement::StateQueries;
