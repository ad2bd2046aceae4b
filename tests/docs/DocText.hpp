#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo::testing {

// A file of the source tree, by its path from the tree's root; empty when it cannot be read.
inline std::string fileText(const std::string& relative) {
    std::ifstream file(std::string(TARVO_SOURCE_DIR) + "/" + relative);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The bodies of the fenced blocks of `language` in a Markdown text, in order.
inline std::vector<std::string> fencedBlocks(const std::string& markdown,
                                             const std::string& language) {
    std::vector<std::string> blocks;
    std::istringstream lines(markdown);
    std::string line;
    bool inBlock = false;
    while (std::getline(lines, line)) {
        if (inBlock) {
            if (line == "```") {
                inBlock = false;
            } else {
                blocks.back() += line + "\n";
            }
        } else if (line == "```" + language) {
            inBlock = true;
            blocks.emplace_back();
        }
    }
    return blocks;
}

}  // namespace tarvo::testing
