/*
 * Compares two JSON documents recursively and writes one line for each differing leaf. The walker
 * keeps a stack of words for the current position, pushing before it descends and popping
 * afterwards, so siblings start from the same path. A table decides how array indices are worded
 * and whether the key above them is shown.
 */
#include "tools/preset_diff.h"

#include <map>
#include <string_view>

namespace orlivo::tool {

namespace {

using nlohmann::json;

// How the indices below a key are named. Records (modes, bands, crossovers, gates) are named by
// their indices alone; value lists and the input lists keep their key, which says what changed.
struct IndexNames {
  // One label for each level of nested arrays below the key, outermost first.
  std::vector<const char*> labels;
  bool showKey;
};

const std::map<std::string_view, IndexNames>& indexNames() {
  static const std::map<std::string_view, IndexNames> names = {
      {"modes", {{"mode"}, false}},
      {"eqBands", {{"output", "band"}, false}},
      {"crossOvers", {{"output"}, false}},
      {"noiseGates", {{"gate"}, false}},
      {"outputVolumes", {{"output"}, true}},
      {"delays", {{"output"}, true}},
      {"phases", {{"output"}, true}},
      {"eqValidNumbers", {{"output"}, true}},
      {"outputNames", {{"output"}, true}},
      {"inputNames", {{"input"}, true}},
      {"highLevelRoutes", {{"input", "output"}, true}},
      {"lowLevelRoutes", {{"input", "output"}, true}},
      {"digitalRoutes", {{"input", "output"}, true}},
      {"mixRoutes", {{"slot", "output"}, true}},
      {"highLevelInputs", {{"input"}, true}},
      {"lowLevelInputs", {{"input"}, true}},
      {"digitalInputs", {{"input"}, true}},
      {"mixInputs", {{"slot"}, true}},
      {"mixSources", {{"slot"}, true}},
  };
  return names;
}

// Walks two documents side by side and notes every leaf that differs.
struct Walker {
  std::vector<std::string> words;  // the readable path so far
  std::vector<std::string> lines;

  void compare(const json& a, const json& b, const std::string& key, int depth) {
    if (a.is_object() && b.is_object()) {
      for (auto it = a.begin(); it != a.end(); ++it) {
        // The const operator[] must not be used with a key that is absent, so b is asked first.
        if (b.contains(it.key())) {
          enterKey(it.key(), it.value(), b[it.key()]);
        }
      }
      return;
    }
    // Arrays of different lengths skip this branch and are compared as one leaf, which prints both
    // in full.
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
      auto found = indexNames().find(key);
      for (std::size_t i = 0; i < a.size(); ++i) {
        // Depth counts the array levels under the current key. In eqBands level 0 is "output" and
        // level 1 "band"; a level beyond the labels gets the bare index.
        const bool named =
            found != indexNames().end() && depth < static_cast<int>(found->second.labels.size());
        words.push_back((named ? std::string(found->second.labels[depth]) + " " : "") +
                        std::to_string(i));
        compare(a[i], b[i], key, depth + 1);
        words.pop_back();
      }
      return;
    }
    if (a != b) {
      lines.push_back(join() + ": " + a.dump() + " -> " + b.dump());
    }
  }

  void enterKey(const std::string& key, const json& a, const json& b) {
    auto found = indexNames().find(key);
    // A key marked as hidden is still shown when its value is not an array, since no index word
    // would then stand for it.
    const bool showKey = found == indexNames().end() || found->second.showKey || !a.is_array();
    if (showKey) {
      words.push_back(key);
    }
    // Depth restarts at 0 because labels belong to the new key.
    compare(a, b, key, 0);
    if (showKey) {
      words.pop_back();
    }
  }

  std::string join() const {
    std::string out;
    for (const std::string& w : words) {
      out += (out.empty() ? "" : " ") + w;
    }
    return out;
  }
};

}  // namespace

std::vector<std::string> presetDifferences(const json& a, const json& b) {
  Walker walker;
  walker.compare(a, b, "", 0);
  return walker.lines;
}

}  // namespace orlivo::tool
