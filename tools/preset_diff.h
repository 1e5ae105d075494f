#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace orlivo::tool {

// One line per differing value of two preset documents of the same shape (presetToJson), with a
// readable path: "mode 2 output 5 band 12 gain: -300 -> 150", "outputNames output 3: "" -> "Sub"".
std::vector<std::string> presetDifferences(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace orlivo::tool
