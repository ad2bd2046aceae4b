#pragma once

// One person named in outside free text: sentences a backend writes, a page's words, a scanned
// card. Each value is a text no line of the library's own holds.
#include <string>
#include <vector>

namespace tarvo::privacy::person {

inline const std::string kName = "Anacleta Peñaloza";
inline const std::string kPhone = "5512349876";
inline const std::string kCode = "662901";
inline const std::string kCardNumber = "4915661122334455";
inline const std::string kStreet = "Calle Olmo 77";
// The e-mail as written plainly, in a JSON text with its "@" escaped, and percent-encoded.
inline const std::string kEmail = "anacleta.penaloza@correo.example";
inline const std::string kEmailEscapedAt = R"(anacleta.penaloza\u0040correo.example)";
inline const std::string kEmailPercentAt = "anacleta.penaloza%40correo.example";

// What no line may show: the name's words (as written, and as JSON escapes the accent), the
// e-mail's parts, the numbers and the street.
inline const std::vector<std::string>& values() {
    static const std::vector<std::string> all = {
        "Anacleta", "anacleta", "Peñaloza", R"(Pe\u00f1aloza)", "penaloza", "correo.example",
        kPhone,     kCode,      kCardNumber, "Calle Olmo"};
    return all;
}

}  // namespace tarvo::privacy::person
