/*
 * Turns a card reading into the JSON profile text, leaving out what the card didn't give. The
 * birth date goes through a small parser that walks one position through the text, digits and
 * slashes in turn, and gives up at the first mismatch. A date that can't be read costs only its
 * own key; the rest of the profile is still written.
 */
#include "camera/OcrProfile.hpp"

#include "foundation/json/JsonWriter.hpp"
#include "foundation/text/WhiteSpace.hpp"

namespace tarvo::camera {

namespace {

// Reads `min` to `max` ASCII digits at `at`, moving past them.
std::optional<int> digits(std::string_view text, std::size_t& at, std::size_t min,
                          std::size_t max) {
    int value = 0;
    std::size_t count = 0;
    // Stops at max digits even when more follow; the caller's next check meets the leftover. "07"
    // gives 0, then 0 * 10 + 7 = 7.
    while (at < text.size() && count < max && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++count;
    }
    // The position has already moved by now, so a caller can't retry from it after a failure.
    if (count < min) return std::nullopt;
    return value;
}

bool separator(std::string_view text, std::size_t& at) {
    if (at >= text.size() || text[at] != '/') return false;
    ++at;
    return true;
}

}  // namespace

std::optional<std::int64_t> birthDateMillis(std::string_view text, const platform::TimeZone& zone) {
    std::size_t at = 0;
    const auto day = digits(text, at, 1, 2);
    if (!day || !separator(text, at)) return std::nullopt;
    const auto month = digits(text, at, 1, 2);
    if (!month || !separator(text, at)) return std::nullopt;
    const auto year = digits(text, at, 4, 4);
    // The whole text must be used up: in "5/3/19901" the year takes 1990 and the remaining "1"
    // makes the date none.
    if (!year || at != text.size()) return std::nullopt;
    // Only the shape is checked so far: "31/02/1990" gets this far, and the zone decides whether
    // the day exists.
    return zone.startOfDay(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
}

std::string profileJson(const IneModel& card, std::string_view username,
                        const platform::TimeZone& zone) {
    namespace json = foundation::json;
    const auto given = [](const std::string& value) { return !foundation::text::isBlank(value); };
    std::string out;
    json::JsonWriter writer(out);
    writer.beginObject();
    writer.key("username");
    // Written without the blank test, so the key is there even for an empty name.
    writer.string(username);
    const auto text = [&](std::string_view key, const std::string& value) {
        if (!given(value)) return;
        writer.key(key);
        writer.string(value);
    };
    text("mothersName", card.segundoApellido());
    text("name", card.nombres());
    text("fathersName", card.primerApellido());
    text("CURP", card.curp());
    text("INE", card.cic());
    if (given(card.fechaNacimiento())) {
        if (const auto millis = birthDateMillis(card.fechaNacimiento(), zone)) {
            writer.key("birthDate");
            writer.integer(*millis);
        }
    }
    if (given(card.sexo())) {
        writer.key("gendervalue");
        // The comparison is exact: "H" gives "Hombre" and other nonblank text gives "Mujer", while
        // genderKey keeps the card's own text.
        writer.string(card.sexo() == "H" ? "Hombre" : "Mujer");
        writer.key("genderKey");
        writer.string(card.sexo());
    }
    writer.endObject();
    return out;
}

}  // namespace tarvo::camera
