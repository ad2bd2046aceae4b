#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace tarvo::testing {

// The cells of one Markdown table row "| a | b |", each without the blanks around it.
inline std::vector<std::string> tableCells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream stream(line.substr(line.find('|') + 1));
    std::string cell;
    while (std::getline(stream, cell, '|')) {
        const auto first = cell.find_first_not_of(' ');
        const auto last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
}

}  // namespace tarvo::testing
