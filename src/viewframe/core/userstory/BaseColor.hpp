#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.hpp"

namespace tarvo::viewframe {

// Reads the colour tokens of a launch configuration's top bar: "RGBA(r, g, b, a)/#rrggbb",
// four decimal components (white space around them allowed, the no-break space included) and
// a hex part that is carried but not read.
class BaseColor {
public:
    // The token's four component texts (red, green, blue, opacity). A token without "RGBA" (in
    // any letter case) gives "0.0" four times. Otherwise every "RGBA" is removed, one leading
    // "(" and one trailing ")" are removed when both are there, and the rest is split at ","
    // into trimmed pieces, of which the first four are taken; fewer than four fail with an
    // index failure ("IndexOutOfBoundsException").
    std::vector<std::string> getRGBAColor(std::string_view token) const;

    // The colour a top bar shows for a token, shared by every frame's chrome. Opaque black
    // unless the token holds "/#" (any case) after a non-empty first piece; then the first
    // piece's components, parsed in order as locale-independent decimal numbers and kept
    // unscaled (a value outside 0 to 1 is passed on as it is). A piece that
    // does not read prints "hexColor value " with the first piece and "Exception " with the
    // failure's message, and the colour keeps the components parsed before it.
    static platform::ui::Color colorOf(std::string_view token);
};

}  // namespace tarvo::viewframe
