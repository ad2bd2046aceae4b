/*
 * Builds the launch configuration of minimal screens as JSON text, by appending the caller's URL
 * and data, an icon and a fixed tail in turn. Only the URL, the data and the icon vary; the icon
 * comes from the current settings or, when they have none, from the built-in default.
 */
#include "facade/MinimalViewFrameViewControllerLibraryKt.hpp"

#include "facade/DefaultLaunchIcon.hpp"
#include "facade/ScreenSettings.hpp"
#include "foundation/json/JsonEscape.hpp"

namespace tarvo::facade {

namespace {

// The no-break space the colour tokens carry after their second comma (the colour reader takes
// it as white space).
#define TARVO_NBSP "\xC2\xA0"

// Starts with the quote that closes the icon value, so it fits only directly after the icon text.
constexpr const char* kAfterIcon =
    "\",\n"
    "  \"iconMime\":\"data:image/png;base64\",\n"
    "  \"tokenSession\":\"\",\n"
    "  \"topBar\":{\n"
    "    \"backgroundColor\":\"RGBA(0.0, 0.0," TARVO_NBSP "0.0, 1.0)/#000000\",\n"
    "    \"textStyle\":\"RGBA(1.0, 1.0," TARVO_NBSP "1.0, 1.0)/#ffffff\",\n"
    "    \"titleText\":\"Tarvo\"\n"
    "},\n"
    "  \"tabBar\":{\n"
    "    \"color\":\"#e7eaed\",\n"
    "    \"selectedColor\":\"#141414\",\n"
    "    \"backgroundColor\":\"RGBA(0.5, 0.5," TARVO_NBSP "0.2, 1.0)\",\n"
    "    \"boderStyle\":\"black\",\n"
    "    \"position\":\"top\",\n"
    "    \"tabs\":[\n"
    "      {\n"
    "        \"pagePath\":\"/homePage\",\n"
    "        \"text\":\"home\",\n"
    "        \"icon\":\"\",\n"
    "        \"selectedIcon\":\"\"\n"
    "      }\n"
    "    ]\n"
    "  },\n"
    "  \"functionalAccess\":[\n"
    "    \"paymentProducts\",\n"
    "    \"sendNotification\"],\n"
    "  \"exposedFunctionalities\":[\n"
    "    {\n"
    "      \"id\":\"checkMobilePhoneBalance\",\n"
    "      \"description\":\"Allows you to review the balance of your mobile phone plan\",\n"
    "      \"parameters\":{\n"
    "        \"id\":\"mobilePhoneNumber\",\n"
    "        \"type\":\"string\",\n"
    "        \"required\":\"true\"\n"
    "}\n"
    "    }\n"
    "  ],\n"
    "  \"applicationRelated\":[\n"
    "    \"App-1\",\n"
    "    \"App-2\"\n"
    "]\n"
    "}";

#undef TARVO_NBSP

}  // namespace

std::string buildXonfigData(std::string_view url, std::string_view data) {
    std::string text = "{\n  \"url\":";
    // The helper supplies the quotes and escapes, so quotes or line breaks in the URL or data
    // cannot break the JSON. A URL of a"b goes in as "a\"b".
    foundation::json::appendJsonString(text, url);
    text += ",\n  \"dataPayment\":";
    foundation::json::appendJsonString(text, data);
    text += ",\n  \"icon\":\"";
    // Held in a local so that the emptiness test and the read use the same settings object.
    const auto settings = ScreenSettings::current();
    // Appended without escaping, so the configured icon must be bare base64, whose alphabet has no
    // quote or backslash.
    text += settings->launchIcon64.empty() ? kDefaultLaunchIcon64 : settings->launchIcon64;
    text += kAfterIcon;
    return text;
}

std::string MinimalViewFrameViewControllerLibraryKt::buildXonfigData(std::string_view url,
                                                                   std::string_view data) {
    // The qualifier picks the free function; the bare name would find this member and call itself
    // without end.
    return facade::buildXonfigData(url, data);
}

}  // namespace tarvo::facade
