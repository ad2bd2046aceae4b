#pragma once

// A page's native-operation arguments of a given size in the shapes a line of them must cost no
// more than its length to mask: a JSON object, prose with numbers, numbers joined by single
// spaces whose last one carries letters, and one key=value followed by a long run of blanks,
// commas and semicolons.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo::minimalviewframe::testing {

enum class RequestShape { json, prose, spacedNumbers, keyValueThenSeparators };

inline constexpr std::array<RequestShape, 4> kRequestShapes = {
    RequestShape::json, RequestShape::prose, RequestShape::spacedNumbers,
    RequestShape::keyValueThenSeparators};

inline std::string_view shapeName(RequestShape shape) {
    switch (shape) {
        case RequestShape::json: return "json";
        case RequestShape::prose: return "prose";
        case RequestShape::spacedNumbers: return "spacedNumbers";
        case RequestShape::keyValueThenSeparators: return "keyValueThenSeparators";
    }
    return "";
}

// A person's name or secret that the arguments of each shape hold and no line may show.
inline constexpr std::string_view kShapeSecret = "Gomez-Ruvalcaba";
// What no line may show of the arguments in `shape`.
inline std::string_view shapeSecret(RequestShape shape) {
    return shape == RequestShape::spacedNumbers ? "7 8 9 10 11" : kShapeSecret;
}

// Arguments of at least `bytes` bytes in `shape`; the JSON one asks for an operation that
// answers at once.
inline std::string requestArguments(RequestShape shape, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 64);
    switch (shape) {
        case RequestShape::json:
            text = R"({"typeOperation":"getStatusPermissionGps","contacts":[)";
            for (int i = 0; text.size() < bytes; ++i) {
                if (i > 0) text += ',';
                text += R"({"name":"Ana )";
                text += kShapeSecret;
                text += R"(","phone":"55)" + std::to_string(10000000 + i) + R"(","id":)" +
                        std::to_string(i) + "}";
            }
            text += "]}";
            break;
        case RequestShape::prose:
            while (text.size() < bytes) {
                text += "Ana ";
                text += kShapeSecret;
                text += " pago 120 pesos el 15.01.1990 a las 10:42 en la sucursal 4410; ";
            }
            break;
        case RequestShape::spacedNumbers:
            text = "0";
            for (int i = 1; text.size() < bytes; ++i) text += ' ' + std::to_string(i);
            text += "ms";
            break;
        case RequestShape::keyValueThenSeparators:
            text = "password=";
            text += kShapeSecret;
            while (text.size() < bytes) text += " ,; ,,;;  ";
            break;
    }
    return text;
}

}  // namespace tarvo::minimalviewframe::testing
