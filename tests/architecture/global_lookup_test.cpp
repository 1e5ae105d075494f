// Guards the object graph: outside the composition root, no class looks a collaborator up
// through a static accessor (`X::instance()`, `X::current()`) or the context's test hook; each
// receives what it uses through its constructor. What remains process-wide is listed below with
// the reason Qt gives for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders of the product (tests are roots of their own graphs and may read theirs back).
const std::vector<std::string> kProductFolders = {"app", "host", "plugins", "tools", "simulator"};

// Qt's application object: one per process, owned by Qt, reached through Qt's own accessor.
const std::set<std::string> kQtAccessors = {"QCoreApplication", "QGuiApplication", "QApplication"};

// Process-wide state that remains, each for a reason Qt forces:
// - the context's test hook (it lives in the context itself; the product never calls it);
// - the language texts are drawn in: paint events and accessibility queries reach the widgets
//   from Qt with no owner at hand, so, like Qt's own translators, the language is installed for
//   the process, by the composition root alone (TextLanguage).
const std::set<std::string> kSeams = {"app/platform/app_context.h", "app/platform/app_context.cpp",
                                      "app/ui/bilingual.cpp"};

// The text of a source file with comments and string literals blanked, so a look-up named in a
// comment or a message does not count, and line numbers stay.
std::string codeOf(const std::string& text) {
  std::string code = text;
  enum class State { kCode, kLineComment, kBlockComment, kString, kChar } state = State::kCode;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    char next = i + 1 < code.size() ? code[i + 1] : '\0';
    switch (state) {
      case State::kCode:
        if (c == '/' && next == '/') {
          state = State::kLineComment;
        } else if (c == '/' && next == '*') {
          state = State::kBlockComment;
        } else if (c == '"') {
          state = State::kString;
          continue;
        } else if (c == '\'') {
          state = State::kChar;
          continue;
        } else {
          continue;
        }
        break;
      case State::kLineComment:
        if (c == '\n') {
          state = State::kCode;
          continue;
        }
        break;
      case State::kBlockComment:
        if (c == '*' && next == '/') {
          code[i] = ' ';
          code[++i] = ' ';
          state = State::kCode;
          continue;
        }
        break;
      case State::kString:
      case State::kChar:
        if (c == '\\') {
          code[i] = ' ';
          if (i + 1 < code.size() && code[i + 1] != '\n') {
            code[++i] = ' ';
          }
          continue;
        }
        if ((state == State::kString && c == '"') || (state == State::kChar && c == '\'')) {
          state = State::kCode;
          continue;
        }
        break;
    }
    if (code[i] != '\n') {
      code[i] = ' ';
    }
  }
  return code;
}

// "line N: text" for every global look-up in the code of one file.
std::vector<std::string> lookupsIn(const std::string& text, bool seam) {
  // A call; the definition of a member of that name is not one (its declaration says whether
  // it is static).
  static const std::regex kAccessorCall(
      R"(\b(\w+)\s*::\s*(instance|current)\s*\(\s*\)(?!\s*(const\s*)?\{))");
  static const std::regex kAccessorDeclaration(
      R"(\bstatic\s+(const\s+)?[\w:<>]+\s*[&*]\s*(instance|current)\s*\(\s*\))");
  static const std::regex kTestHook(R"(\binnermostForTests\b)");
  static const std::regex kGlobalPointer(R"(^\s*(const\s+)?[\w:<>]+\s*\*\s*g[A-Z]\w*\s*=)");
  std::vector<std::string> found;
  std::istringstream lines(codeOf(text));
  std::string line;
  std::smatch m;
  for (int number = 1; std::getline(lines, line); ++number) {
    // The expressions are slow without optimisation; most lines have none of their words.
    bool candidate = line.find("instance") != std::string::npos ||
                     line.find("current") != std::string::npos ||
                     line.find("innermostForTests") != std::string::npos ||
                     line.find("* g") != std::string::npos || line.find("*g") != std::string::npos;
    if (!candidate) {
      continue;
    }
    bool hit = std::regex_search(line, kAccessorDeclaration);
    if (std::regex_search(line, m, kAccessorCall) && kQtAccessors.count(m[1]) == 0) {
      hit = true;
    }
    if (!seam && (std::regex_search(line, kTestHook) || std::regex_search(line, kGlobalPointer))) {
      hit = true;
    }
    if (hit) {
      found.push_back("line " + std::to_string(number) + ": " + line);
    }
  }
  return found;
}

TEST(GlobalLookups, TheScannerFindsEveryKindAndNothingElse) {
  struct Case {
    const char* code;
    bool seam;
    bool found;
  };
  const Case cases[] = {
      {"Device& device = Device::instance();", false, true},
      {"  Scheduler::current().after(0, done);", false, true},
      {"static Foo& instance();", false, true},
      {"  static const Bar* current();", false, true},
      {"AppContext& c = AppContext::innermostForTests();", false, true},
      {"const Language* gLanguage = nullptr;", false, true},
      {"const Language* gLanguage = nullptr;", true, false},
      {"auto* app = QCoreApplication::instance();", false, false},
      {"// Device::instance() is gone", false, false},
      {"log(\"Device::instance() is gone\");", false, false},
      {"/* Scheduler::current() */ int x = 0;", false, false},
      {"int current() const { return _current; }", false, false},
      {"const Language& ActiveLanguage::current() const {", false, false},
      {"_device.current()", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!lookupsIn(c.code, c.seam).empty(), c.found) << c.code;
  }
}

TEST(GlobalLookups, NoneOutsideTheCompositionRootAndTheSeamsQtForces) {
  const fs::path root(ORLIVO_SOURCE_DIR);
  std::vector<std::string> offences;
  int filesRead = 0;
  for (const std::string& folder : kProductFolders) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") {
        continue;
      }
      std::string relative = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      ++filesRead;
      for (const std::string& lookup : lookupsIn(text.str(), kSeams.count(relative) != 0)) {
        offences.push_back(relative);
        offences.back().append(" ").append(lookup);
      }
    }
  }
  EXPECT_GT(filesRead, 100) << "the tree was not found";
  std::string report;
  for (const std::string& offence : offences) {
    report.append(offence).append("\n");
  }
  EXPECT_TRUE(offences.empty()) << "global look-ups outside the composition root:\n" << report;
}

}  // namespace
