// Any texts through the catalogue's hand-built JSON writers: whatever a value holds, the text
// written reads back with the library's own reader as that same value (malformed UTF-8 reads
// as U+FFFD, as everywhere).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzInput.hpp"
#include "appmanagement/catalogue/periphery/service/JsonDeserializerService.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "foundation/json/JsonReader.hpp"
#include "foundation/text/Utf16.hpp"

using namespace tarvo;
using namespace tarvo::appmanagement;
using foundation::text::toWellFormedUtf8;
using fuzzing::require;

namespace {

// One input byte picks one of three checks, and the strings drawn after it fill the values under
// test. Each check writes those values to JSON, reads the text back and compares the result with
// toWellFormedUtf8 of the original, since malformed bytes cannot come back unchanged. The full
// launch configuration and the string list return through the service's own readers. The short
// configuration form and the boot bundle are walked with JsonReader instead, which also pins how
// many members they have and in what order.
const JsonDeserializerService writer;

// The one string value of a JSON text that is a string literal, as the reader reads it.
std::string readString(const std::string& json) {
    foundation::json::JsonReader in(json);
    std::string value(in.readText());
    // Catches a quote left unescaped: a"b written as "a"b" would read as a, and the leftover b"
    // fails here.
    in.expectEnd();
    return value;
}

void launchConfiguration(fuzzing::Input& in) {
    Configuration c;
    c.tokenSession = in.text();
    c.idOpen = in.text();
    c.url = in.text();
    c.icon = in.text();
    c.iconMime = in.text();
    c.message = in.text();
    c.idApp = in.text();
    // A braced list evaluates its calls left to right, so the same input always fills the same
    // entries.
    c.profileInformation.profileInformation = {in.text(), in.text()};
    ResourcesImpl resource;
    resource.resource = in.text();
    resource.data = in.text();
    c.resourceAccess = {resource};
    c.functionalAccess = {in.text()};
    c.applicationRelated = {in.text()};
    // The short form: the token and the open instance alone.
    {
        const std::string text = writer.configurationToJson(c, true);
        foundation::json::JsonReader reader(text);
        reader.beginObject();
        bool first = true;
        std::string_view member;
        std::vector<std::string> values;
        while (reader.nextKey(first, member)) values.emplace_back(reader.readText());
        reader.expectEnd();
        // Comparing whole vectors demands exactly two members, token first, so any other field
        // filled above fails the check if it leaks into the short form. Member names are not
        // compared.
        require(values ==
                std::vector{toWellFormedUtf8(c.tokenSession), toWellFormedUtf8(c.idOpen)});
    }
    // Set only now, so the short form is written without a top bar and the full form with one.
    c.topBar = std::make_shared<TopBarImpl>();
    c.topBar->titleText = in.text();
    const Configuration back = writer.jsonToConfiguration(writer.configurationToJson(c, false));
    require(back.tokenSession == toWellFormedUtf8(c.tokenSession));
    require(back.topBar && back.topBar->titleText == toWellFormedUtf8(c.topBar->titleText));
    require(back.url == toWellFormedUtf8(c.url));
    require(back.icon == toWellFormedUtf8(c.icon));
    require(back.iconMime == toWellFormedUtf8(c.iconMime));
    require(back.message == toWellFormedUtf8(c.message));
    require(back.idApp == toWellFormedUtf8(c.idApp));
    // Must come before the loop, which indexes entries 0 and 1 of what was read back.
    require(back.profileInformation.profileInformation.size() == 2);
    for (std::size_t i = 0; i < 2; ++i) {
        require(back.profileInformation.profileInformation[i] ==
                toWellFormedUtf8(c.profileInformation.profileInformation[i]));
    }
    require(back.resourceAccess.size() == 1);
    require(back.resourceAccess[0].resource == toWellFormedUtf8(resource.resource));
    require(back.functionalAccess == std::vector{toWellFormedUtf8(c.functionalAccess[0])});
    require(back.applicationRelated == std::vector{toWellFormedUtf8(c.applicationRelated[0])});
}

void lists(fuzzing::Input& in) {
    const std::vector<std::string> list = {in.text(), in.text(), in.text()};
    const auto back = writer.jsonToStringList(writer.stringListToJson(list));
    require(back.size() == list.size());
    for (std::size_t i = 0; i < list.size(); ++i) require(back[i] == toWellFormedUtf8(list[i]));

    BootInformation bundle;
    const std::string key = in.text();
    const std::string value = in.text();
    // The two strings swap roles between the maps, so each is tried both as a member name and as a
    // value, and maps written in the wrong order are noticed whenever the strings differ.
    bundle.infoResource.set(key, value);
    bundle.profileInformation.set(value, key);
    const auto text = writer.bootInformationToJson(bundle);
    foundation::json::JsonReader reader(text);
    reader.beginObject();
    bool first = true;
    std::string_view member;
    int maps = 0;
    while (reader.nextKey(first, member)) {
        ++maps;
        reader.beginObject();
        bool inner = true;
        std::string_view name;
        require(reader.nextKey(inner, name));
        // Copied before the reader moves on, so the comparison does not depend on how long the
        // view stays valid.
        const std::string readKey(name);
        const std::string readValue(reader.readText());
        // Demands a single entry, and also steps past the inner object's end so that the outer
        // loop can go on to the next member.
        require(!reader.nextKey(inner, name));
        // The maps are told apart by position, not by name: infoResource is expected first,
        // profileInformation second.
        if (maps == 1) require(readKey == toWellFormedUtf8(key) && readValue == toWellFormedUtf8(value));
        if (maps == 2) require(readKey == toWellFormedUtf8(value) && readValue == toWellFormedUtf8(key));
    }
    reader.expectEnd();
    require(maps == 2);
}

void primitives(fuzzing::Input& in) {
    const std::string value(in.rest());
    require(readString(foundation::json::jsonString(value)) == toWellFormedUtf8(value));
    // The escaped form carries no quotes of its own, so they are added to make a literal the
    // reader accepts.
    require(readString("\"" + foundation::json::escaped(value) + "\"") == toWellFormedUtf8(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    // A byte of 7 gives 1 and runs the list check; 5 gives 2 and falls to the default.
    switch (in.byte() % 3) {
        case 0:
            launchConfiguration(in);
            break;
        case 1:
            lists(in);
            break;
        default:
            primitives(in);
    }
    return 0;
}
