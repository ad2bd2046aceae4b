#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "foundation/text/LineText.hpp"

namespace tarvo::foundation::text {

namespace {

// The only JSON members whose values a line may show, and then only short tokens, true, false
// and null: a sentence, a name or a number of a person never is a short token of these. Each
// entry says why no person can be read from it; a key that might hold a name, a code, a number
// or a place of a person does not belong here. Everything else outside JSON holds is hidden, so
// a record that grows a personal field is hidden without anyone having to list it.
constexpr std::string_view kReadableKeys[] = {
    // Ids the library and the catalogue make for apps, screens, bridge calls, requests and bus
    // subscriptions, and the id of the host's organization (never a person's).
    "id", "idApp", "appId", "applicationId", "idApplication", "instanceId", "identifierFunction",
    "operationId", "requestId", "idOpen", "idRelatedApp", "idResources", "idState", "configId",
    "subscriptionId", "organizationId", "organizationSivlan",
    // Outcomes: status words, error tokens ("invalid_grant", "E500"); a backend's sentence under
    // one of them is no short token and stays hidden.
    "status", "estatus", "statusCode", "errorCode", "error", "errorMessage", "message", "mensaje",
    "success",
    // Versions and hashes of apps and their files.
    "version", "appVersion", "versionApp", "hash",
    // Topics, operations and events: names the library and the pages share.
    "topic", "operationName", "eventName", "functionName", "typeOperation", "type",
    // The protocol word of a token request ("password", "refresh_token").
    "grant_type",
    // Counts and flags.
    "count", "total", "size", "limit", "installed", "isDefault"};

// The keys by length: a member is compared only with the keys as long as it is, since every
// member of every outside JSON text a line shows is looked up here.
constexpr std::size_t kLongestKey = std::ranges::max(
    kReadableKeys, {}, [](std::string_view key) { return key.size(); }).size();

struct KeysOfLength {
    std::array<std::string_view, std::size(kReadableKeys)> keys{};
    std::size_t count = 0;
};

constexpr std::array<KeysOfLength, kLongestKey + 1> kKeysByLength = [] {
    std::array<KeysOfLength, kLongestKey + 1> byLength{};
    for (const std::string_view key : kReadableKeys) {
        auto& same = byLength[key.size()];
        same.keys[same.count++] = key;
    }
    return byLength;
}();

}  // namespace

std::span<const std::string_view> readableKeys() { return kReadableKeys; }

bool isReadableKey(std::string_view member) {
    const auto dot = member.rfind('.');
    const std::string_view last = dot == std::string_view::npos ? member : member.substr(dot + 1);
    if (last.size() > kLongestKey) return false;
    const KeysOfLength& same = kKeysByLength[last.size()];
    return std::any_of(same.keys.begin(), same.keys.begin() + same.count,
                       [&](std::string_view key) { return equalsIgnoringCase(key, last); });
}

}  // namespace tarvo::foundation::text
