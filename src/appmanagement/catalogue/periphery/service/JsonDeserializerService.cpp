/*
 * Turns the catalogue's records into JSON text and back, along two paths. Plain records and lists
 * go straight through the record layer, and whatever it throws reaches the caller. Hand-built
 * objects are assembled row by row: nested values are rendered first, each with its own fallback,
 * then appendRow joins them with the escaped scalars in a fixed order. The profile text is shared
 * by three outputs, so a change to its layout shows in the configuration, the store page and the
 * standalone profile. Calls depend on no earlier call.
 */
#include "appmanagement/catalogue/periphery/service/JsonDeserializerService.hpp"

#include <functional>

#include "foundation/json/JsonEscape.hpp"
#include "foundation/json/NumberText.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;
using foundation::json::jsonString;

namespace {

// One mode for the whole reader side: changing it alters how each jsonTo method below treats its
// input.
constexpr auto kLenient = record::Mode::Lenient;

// A nested value of a hand-built text: what `write` gives, or `fallback` when it fails.
std::string nestedOr(const char* fallback, const std::function<std::string()>& write) {
    // Swallows every exception without logging, so one unwritable part costs only its own row and
    // the rest of the object still comes out. The fallback must be valid JSON of the same kind as
    // the value it replaces: "[]" for a list, "{}" for an object.
    try {
        return write();
    } catch (...) {
        return fallback;
    }
}

// `"key": ` followed by the value and the separator: one row of a hand-built object.
void appendRow(std::string& out, const char* key, const std::string& value, const char* separator) {
    // Key and value go in exactly as given. The key must therefore need no escaping, and the value
    // must already be JSON: a text has to pass through jsonString first. The separator also closes
    // the object, so the last row passes "}". For example, key idApp, value "a1" in quotes and
    // separator "," give "idApp": "a1", with one space after the colon.
    out += '"';
    out += key;
    out += "\": ";
    out += value;
    out += separator;
}

// The approval flag is written as a quoted text, not as a JSON boolean, while `fieldList` is
// inserted raw and must already be a JSON array. With true and [] the result is {
// "requiredApproval":"true",      "profileInformation": []   }, spaces included.
std::string profileText(bool requiredApproval, const std::string& fieldList) {
    std::string out = "{  ";
    out += "      \"requiredApproval\":\"";
    out += requiredApproval ? "true" : "false";
    out += "\",";
    out += "      \"profileInformation\": ";
    out += fieldList;
    out += "   }";
    return out;
}

// Renders only the inner list, not the whole profile. If that fails the list becomes [], and the
// approval flag, which is written separately, is still reported.
std::string fieldListOf(const ProfileInformation& profile) {
    return nestedOr("[]", [&] { return record::write(profile.profileInformation); });
}

}  // namespace

JsonDeserializerService::JsonDeserializerService() = default;

JsonDeserializerService::JsonDeserializerService(std::shared_ptr<const platform::Clock> clock)
    : date_(std::move(clock)) {}

std::int64_t JsonDeserializerService::getDate() const {
    return date_.getDate();
}

// Only the message is set and the other fields keep their defaults. The long form of
// configurationToJson carries that message; the short form leaves it out.
Configuration JsonDeserializerService::getConfigurationFail(const std::string& message) const {
    Configuration configuration;
    configuration.message = message;
    return configuration;
}

BootInformation JsonDeserializerService::getBootInformation(bool validate, const std::string& info,
                                                            const std::string& idOpen) const {
    BootInformation bootInformation;
    bootInformation.validate = validate;
    bootInformation.info = info;
    bootInformation.idOpen = idOpen;
    return bootInformation;
}

std::string JsonDeserializerService::configurationToJson(const Configuration& c,
                                                         bool shortForm) const {
    std::string out = "{";
    // The short form holds just the session token and idOpen, and returns before any nested value
    // is rendered. The first key has no space after its colon and the second has one:
    // {"tokenSession":"t","idOpen": "o"}. The long form below does not write idOpen.
    if (shortForm) {
        out += "\"tokenSession\":";
        out += jsonString(c.tokenSession);
        out += ",";
        appendRow(out, "idOpen", jsonString(c.idOpen), "}");
        return out;
    }
    const std::string fieldList = fieldListOf(c.profileInformation);
    const std::string resources = nestedOr("[]", [&] { return record::write(c.resourceAccess); });
    // An absent top bar is written as {}, the same text as one that fails to write, so the output
    // does not tell the two apart. The test must come before the dereference.
    const std::string topBar =
        nestedOr("{}", [&] { return c.topBar ? record::write(*c.topBar) : std::string("{}"); });
    const std::string tabBar = nestedOr("{}", [&] { return record::write(c.tabBar); });
    const std::string functional =
        nestedOr("[]", [&] { return record::write(c.functionalAccess); });
    const std::string exposed =
        nestedOr("[]", [&] { return record::write(c.exposedFunctionalities); });
    const std::string related = nestedOr("[]", [&] { return record::write(c.applicationRelated); });

    // Scalars are escaped here, outside nestedOr, so an exception from them ends the whole call
    // instead of yielding a fallback.
    appendRow(out, "tokenSession", jsonString(c.tokenSession), ",");
    appendRow(out, "message", jsonString(c.message), ",");
    appendRow(out, "url", jsonString(c.url), ",");
    appendRow(out, "icon", jsonString(c.icon), ",");
    appendRow(out, "iconMime", jsonString(c.iconMime), ",");
    appendRow(out, "idApp", jsonString(c.idApp), ",");
    appendRow(out, "topBar", topBar, ",");
    // The space before this comma is part of the fixed text, as it is for previewApplication in
    // the store page.
    appendRow(out, "tabBar", tabBar, " ,");
    appendRow(out, "profileInformation",
              profileText(c.profileInformation.requiredApproval, fieldList), ",");
    appendRow(out, "resourceAccess", resources, ",");
    appendRow(out, "functionalAccess", functional, ",");
    appendRow(out, "exposedFunctionalities", exposed, ",");
    appendRow(out, "applicationRelated", related, "}");
    return out;
}

Configuration JsonDeserializerService::jsonToConfiguration(const std::string& json) const {
    return record::read<Configuration>(json, kLenient);
}

std::string JsonDeserializerService::topBarToJson(const TopBar& topBar) const {
    return record::write(topBar);
}

TopBar JsonDeserializerService::jsonToTopBar(const std::string& json) const {
    return record::read<TopBar>(json, kLenient);
}

std::string JsonDeserializerService::tabBarToJson(const TabBar& tabBar) const {
    return record::write(tabBar);
}

TabBar JsonDeserializerService::jsonToTabBar(const std::string& json) const {
    return record::read<TabBar>(json, kLenient);
}

// Yields the same text that the configuration and the store page embed under their own
// profileInformation key, including the fallback to an empty list.
std::string JsonDeserializerService::profileInformationToJson(
    const ProfileInformation& profile) const {
    return profileText(profile.requiredApproval, fieldListOf(profile));
}

ProfileInformation JsonDeserializerService::jsonToProfileInformation(
    const std::string& json) const {
    return record::read<ProfileInformation>(json, kLenient);
}

std::string JsonDeserializerService::resourcesListToJson(
    const std::vector<Resources>& resources) const {
    return record::write(resources);
}

std::vector<Resources> JsonDeserializerService::jsonToResourcesList(const std::string& json) const {
    return record::read<std::vector<Resources>>(json, kLenient);
}

std::string JsonDeserializerService::exposedFunctionalitiesListToJson(
    const std::vector<ExposedFunctionalities>& list) const {
    return record::write(list);
}

std::vector<ExposedFunctionalities> JsonDeserializerService::jsonToExposedFunctionalitiesList(
    const std::string& json) const {
    return record::read<std::vector<ExposedFunctionalities>>(json, kLenient);
}

std::string JsonDeserializerService::bootInformationToJson(
    const BootInformation& bootInformation) const {
    return record::write(bootInformation);
}

BootInformation JsonDeserializerService::jsonToBootInformation(const std::string& json) const {
    return record::read<BootInformation>(json, kLenient);
}

std::string JsonDeserializerService::basicConfigurationToJson(const BasicConfiguration& d) const {
    std::string out = "{";
    // A non-empty message replaces the whole page: the result is just {"message": "..."} and the
    // other fields are dropped, even when they are filled. An empty message is not written at all,
    // so a full page has no message key.
    if (!d.message.empty()) {
        appendRow(out, "message", jsonString(d.message), "}");
        return out;
    }
    const std::string fieldList = fieldListOf(d.profileInformation);
    const std::string preview = nestedOr("[]", [&] { return record::write(d.previewApplication); });
    const std::string developer = nestedOr("{}", [&] { return mapToJson(d.developer); });
    const std::string classification = nestedOr("{}", [&] { return mapToJson(d.classification); });
    const std::string comments = nestedOr("[]", [&] { return record::write(d.comments); });
    const std::string resources = nestedOr("[]", [&] { return record::write(d.resourceAccess); });

    appendRow(out, "idApp", jsonString(d.idApp), ",");
    appendRow(out, "description", jsonString(d.description), ",");
    appendRow(out, "version", jsonString(d.version), ",");
    appendRow(out, "lastUpdate", std::to_string(d.lastUpdate), ",");
    appendRow(out, "downloads", std::to_string(d.downloads), ",");
    appendRow(out, "launching", std::to_string(d.launching), ",");
    // Fractional values go through floatText, since the printf-style form of std::to_string would
    // pad 4.5 to 4.500000.
    appendRow(out, "averageQualification", foundation::json::floatText(d.averageQualification),
              ",");
    appendRow(out, "previewApplication", preview, " ,");
    appendRow(out, "applicationInformation", jsonString(d.applicationInformation), ",");
    appendRow(out, "news", jsonString(d.news), ",");
    appendRow(out, "developer", developer, ",");
    appendRow(out, "size", foundation::json::floatText(d.size), ",");
    appendRow(out, "classification", classification, ",");
    appendRow(out, "comments", comments, ",");
    appendRow(out, "profileInformation",
              profileText(d.profileInformation.requiredApproval, fieldList), ",");
    appendRow(out, "resourceAccess", resources, "}");
    return out;
}

BasicConfiguration JsonDeserializerService::jsonToBasicConfiguration(
    const std::string& json) const {
    return record::read<BasicConfiguration>(json, kLenient);
}

std::string JsonDeserializerService::appListToJson(const std::vector<App>& apps) const {
    return record::write(apps);
}

std::string JsonDeserializerService::stringListToJson(const std::vector<std::string>& list) const {
    return record::write(list);
}

std::vector<std::string> JsonDeserializerService::jsonToStringList(const std::string& json) const {
    return record::read<std::vector<std::string>>(json, kLenient);
}

// Here the value is a bare JSON boolean with no space after the colon, unlike the rows appendRow
// makes.
std::string JsonDeserializerService::booleanToJson(bool value) const {
    return value ? "{\"response\":true}" : "{\"response\":false}";
}

std::string JsonDeserializerService::responseBooleanToJson(const ResponseBoolean& response) const {
    // An absent url or data is written as an empty text, neither null nor a missing key, so a
    // reader cannot tell absent from empty. A true status with neither gives {"status":
    // true,"url": "","data": ""}.
    const std::string url = response.url.value_or("");
    const std::string data = response.data.value_or("");
    std::string out = "{";
    appendRow(out, "status", response.status ? "true" : "false", ",");
    appendRow(out, "url", jsonString(url), ",");
    appendRow(out, "data", jsonString(data), "}");
    return out;
}

std::string JsonDeserializerService::recordToJson(const RecordMA& record) const {
    // The parameter has the same name as the namespace alias, but lookup before :: ignores
    // variables, so record::write still finds the namespace.
    return record::write(record);
}

std::string JsonDeserializerService::recordListToJson(const std::vector<RecordMA>& records) const {
    return record::write(records);
}

RecordMA JsonDeserializerService::jsonToRecordMAr(const std::string& json) const {
    return record::read<RecordMA>(json, kLenient);
}

User JsonDeserializerService::jsonToUser(const std::string& json) const {
    return record::read<User>(json, kLenient);
}

std::string JsonDeserializerService::mapToJson(const record::TextMap& map) {
    // Needed because the closing step overwrites the last character: with no entries that would be
    // the opening brace, leaving just "}".
    if (map.empty()) return "{}";
    std::string out = "{";
    for (const auto& [key, value] : map) {
        // Keys come from data here, so they are escaped like the values, which appendRow would not
        // do.
        out += jsonString(key);
        out += ':';
        out += jsonString(value);
        out += ',';
    }
    // Each entry leaves a trailing comma, and the last one becomes the closing brace: {"a":"1",
    // turns into {"a":"1"}.
    out.back() = '}';
    return out;
}

}  // namespace tarvo::appmanagement
