#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

// The catalogue's database under its exported names: the opener, the database and its three
// query groups, with their query objects, listeners and row types (docs/store.md).

#include "sdktarvo/appmanagement/store/configuration/DBHelper.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/Database.hpp"

using SDKTOVMAAMEDBHelper = tarvo::appmanagement::DBHelper;
using SDKTOVMAAMEDatabase = tarvo::appmanagement::Database;
using SDKTOVMAAMEApplicationQueries = tarvo::appmanagement::ApplicationQueries;
using SDKTOVMAAMERecordMAQueries = tarvo::appmanagement::RecordMAQueries;
using SDKTOVMAAMEStateQueries = tarvo::appmanagement::StateQueries;
