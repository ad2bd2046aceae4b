#pragma once

#include <vector>

#include "appmanagement/store/configuration/DBHelper.hpp"
#include "facade/StartSettings.hpp"
#include "facade/StartUp.hpp"

namespace tarvo::facade {

// The library's three start-up steps over the host's settings, in their order: the catalogue
// (its environment, the database through `dbHelper`, its 28 topics), the identity side (its
// environment, its 20 topics, the priming of the secure state store) and the core functions
// (their environment, their four topics). Defaults the settings leave open are made inside the
// step that needs them, so their failures are that step's; the steps share one HTTP client
// (withOneHttpClient). `dbHelper` must outlive the steps.
// The settings with a `newHttpClient` that makes one client on its first call (the settings'
// maker, else a CurlHttpClient on the main queue with config.http) and answers that one after:
// every backend client, payment gateway and screen shares it, so connections are reused and no
// request starts a thread. Making the default without a main queue fails.
StartSettings withOneHttpClient(StartSettings settings);

std::vector<StartUp::Step> libraryStartSteps(appmanagement::DBHelper& dbHelper,
                                             const StartSettings& settings);

// What the first start-up does before its banner: hands the settings' log sink and threshold
// to the platform log (when they carry one) and installs what the facade's screens take from
// the settings (ScreenSettings). Hand it the settings the steps get, after withOneHttpClient,
// for the screens to share the steps' HTTP client.
void applyStartSettings(const StartSettings& settings);

}  // namespace tarvo::facade
