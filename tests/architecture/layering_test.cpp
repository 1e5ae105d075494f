// Guards the shape of the tree: the core includes no Qt, includes between core modules point
// only downwards, so the module graph has no cycle, and the user interface talks to models, the
// device, the store and the platform, never to the protocol or the link directly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kCoreModules = {
    "app/platform", "app/store",   "app/protocol", "app/device", "app/model",  "app/ble",
    "app/presets",  "app/filters", "app/measure",  "app/cabin",  "app/report", "simulator"};

// What each core module may include besides itself.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"app/platform", {}},
    {"app/store", {"app/platform"}},
    {"app/protocol", {"app/platform", "app/store"}},
    {"app/device", {"app/platform", "app/store", "app/protocol"}},
    // The flows a user starts (IMPORT, a suggested equalizer) read preset files and fit
    // measurements: both modules sit below the models and know nothing of them.
    {"app/model",
     {"app/platform", "app/store", "app/protocol", "app/device", "app/presets", "app/filters",
      "app/measure"}},
    {"app/ble", {"app/platform", "app/store", "app/protocol"}},
    {"app/presets", {"app/platform", "app/store"}},
    {"app/filters", {"app/platform", "app/store"}},
    {"app/measure", {"app/platform", "app/store", "app/filters"}},
    // The virtual cabin plays the tuning with the filter math and hands recordings to the
    // analyser; nothing below it knows of it.
    {"app/cabin", {"app/platform", "app/store", "app/filters", "app/measure"}},
    // The report reads the delay page's conversions, which the time alignment model declares.
    {"app/report", {"app/platform", "app/store", "app/filters", "app/presets", "app/model"}},
    {"simulator", {"app/platform", "app/store"}},
};

// What no file of the user interface includes: screens call models, which build and send frames.
const std::set<std::string> kForbiddenToUi = {"app/protocol", "app/ble"};
// The composition root wires the process-wide instances, the link among them: only it may.
const std::set<std::string> kCompositionRoot = {"app/ui/application.cpp",
                                                "app/ui/composition_root.cpp"};

fs::path sourceRoot() { return fs::path(ORLIVO_SOURCE_DIR); }

std::string moduleOf(const std::string& includePath) {
  for (const std::string& module : kCoreModules) {
    if (includePath.rfind(module + "/", 0) == 0) {
      return module;
    }
  }
  if (includePath.rfind("app/ui/", 0) == 0) {
    return "app/ui";
  }
  return {};
}

struct Include {
  fs::path file;
  std::string target;
};

std::vector<Include> includesOf(const std::string& module) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<Include> found;
  fs::path dir = sourceRoot() / module;
  if (!fs::exists(dir)) {
    return found;
  }
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") {
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (std::regex_search(line, m, kInclude)) {
        found.push_back({entry.path(), m[1]});
      }
    }
  }
  return found;
}

bool isQtHeader(const std::string& target) {
  return target.rfind('Q', 0) == 0 || target.rfind("qt", 0) == 0 ||
         target.find("/Q") != std::string::npos;
}

TEST(Layering, CoreIncludesNoQtAndOnlyLowerModules) {
  ASSERT_TRUE(fs::exists(sourceRoot() / "app/platform")) << sourceRoot();
  for (const std::string& module : kCoreModules) {
    for (const Include& inc : includesOf(module)) {
      EXPECT_FALSE(isQtHeader(inc.target)) << inc.file << " includes Qt header " << inc.target;
      std::string target = moduleOf(inc.target);
      if (target.empty() || target == module) {
        continue;
      }
      EXPECT_TRUE(kAllowed.at(module).count(target))
          << inc.file << " (" << module << ") includes " << inc.target;
    }
  }
}

TEST(Layering, UserInterfaceReachesNeitherProtocolNorLink) {
  std::vector<Include> includes = includesOf("app/ui");
  ASSERT_FALSE(includes.empty());
  for (const Include& inc : includes) {
    std::string file = fs::relative(inc.file, sourceRoot()).generic_string();
    if (kCompositionRoot.count(file) != 0) {
      continue;
    }
    EXPECT_FALSE(kForbiddenToUi.count(moduleOf(inc.target)))
        << file << " includes " << inc.target
        << ": screens call models; only the composition root may reach the protocol or the link";
  }
}

TEST(Layering, AllowedIncludesFormNoCycle) {
  // Depth-first search over the allowed graph: a back edge would be a cycle.
  std::map<std::string, int> state;  // 0 new, 1 on stack, 2 done
  std::function<bool(const std::string&)> hasCycle = [&](const std::string& m) {
    state[m] = 1;
    for (const std::string& next : kAllowed.at(m)) {
      if (state[next] == 1 || (state[next] == 0 && hasCycle(next))) {
        return true;
      }
    }
    state[m] = 2;
    return false;
  };
  for (const std::string& module : kCoreModules) {
    if (state[module] == 0) {
      EXPECT_FALSE(hasCycle(module)) << "cycle through " << module;
    }
  }
}

}  // namespace
