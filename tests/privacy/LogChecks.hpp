#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tarvo::privacy {

// No line shows any of `values`, and none holds a line break of its own.
inline void expectNoValueIn(const std::vector<std::string>& lines,
                            const std::vector<std::string>& values) {
    for (const auto& line : lines) {
        for (const auto& value : values) {
            EXPECT_EQ(line.find(value), std::string::npos)
                << "the log shows \"" << value << "\": " << line;
        }
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
}

// Whether some line holds `part`.
inline bool anyLineHolds(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

// The drive reached every line that shows what it is meant to: a check that finds nothing must
// have looked. `parts` are the lines' own words, which stay as they are whatever the values.
inline void expectReached(const std::vector<std::string>& lines,
                          const std::vector<std::string>& parts) {
    for (const auto& part : parts) {
        EXPECT_TRUE(anyLineHolds(lines, part)) << "no line holds \"" << part << "\"";
    }
}

// The same, each part being the words a line begins with.
inline void expectLinesBeginningWith(const std::vector<std::string>& lines,
                                     const std::vector<std::string>& words) {
    for (const auto& begin : words) {
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.compare(0, begin.size(), begin) == 0;
        });
        EXPECT_TRUE(found) << "no line begins with \"" << begin << "\"";
    }
}

}  // namespace tarvo::privacy
