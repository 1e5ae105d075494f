// The virtual processor hands each message to the handler of its family; a code claimed by two
// families would silently reach only the first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "simulator/equalizer_handler.h"
#include "simulator/level_handler.h"
#include "simulator/routing_handler.h"
#include "simulator/session_handler.h"
#include "simulator/storage_handler.h"

namespace orlivo {
namespace {

struct Family {
  std::string name;
  std::function<bool(int)> handles;
};

const std::vector<Family>& families() {
  static const std::vector<Family> all = {
      {"equalizer", EqualizerHandler::handles}, {"levels", LevelHandler::handles},
      {"routing", RoutingHandler::handles},     {"session", SessionHandler::handles},
      {"storage", StorageHandler::handles},
  };
  return all;
}

std::vector<std::string> claimants(int code) {
  std::vector<std::string> names;
  for (const Family& f : families()) {
    if (f.handles(code)) {
      names.push_back(f.name);
    }
  }
  return names;
}

TEST(HandlerFamilies, EveryCodeTheApplicationSendsHasExactlyOneHandler) {
  // The codes of the outgoing catalogue, from its table.
  std::vector<int> sent = {0x01, 0x03, 0x05, 0x07, 0x0D, 0x0E, 0x0F, 0x51, 0xE0, 0xE1, 0xE2, 0xF0,
                           0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF7, 0xF8, 0xFA, 0xFB, 0xFC, 0xFD};
  for (int first : {0x10, 0x20, 0x30, 0x40, 0x70, 0x80}) {
    for (int channel = 0; channel < 16; ++channel) {
      sent.push_back(first + channel);
    }
  }
  for (int code : sent) {
    EXPECT_EQ(claimants(code).size(), 1u) << "code " << code;
  }
  for (int code = 0; code < 256; ++code) {
    EXPECT_LE(claimants(code).size(), 1u) << "code " << code;
  }
}

TEST(HandlerFamilies, CodesOutsideTheCatalogueHaveNone) {
  for (int code : {0x00, 0x02, 0x09, 0x50, 0x52, 0x60, 0x90, 0xE3, 0xF6, 0xF9, 0xFE, 0xFF}) {
    EXPECT_TRUE(claimants(code).empty()) << "code " << code;
  }
}

}  // namespace
}  // namespace orlivo
