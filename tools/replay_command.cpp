/*
 * Feeds a captured byte stream through the application's receive path and prints what came of it
 * as JSON. A recording transport is put in place first, then the topic listeners, and then the
 * bytes go to the message center in chunks. The final device state, the store, the recorded
 * outgoing frames and the topics seen make up the document.
 */
#include "tools/replay_command.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "app/device/device.h"
#include "app/platform/app_context.h"
#include "app/platform/bytes.h"
#include "app/platform/native_text.h"
#include "app/platform/recording_communicator.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "tools/commands.h"
#include "tools/store_json.h"
#include "tools/tool_context.h"

namespace orlivo::tool {

namespace {

using nlohmann::json;

constexpr int kDefaultChunk = 20;

struct ReplayOptions {
  std::string path;
  int chunk = kDefaultChunk;
};

// False for anything but a readable regular file (a directory opens, but cannot be read).
bool readFile(const std::string& path, Bytes& out) {
  const std::filesystem::path native = pathFromUtf8(path);
  // Makes the check below return false for a path that can't be examined, rather than throw.
  std::error_code error;
  if (!std::filesystem::is_regular_file(native, error)) {
    return false;
  }
  std::ifstream in(native, std::ios::binary);
  if (!in) {
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Reads the device as it is at the call, which comes after the last chunk, so the values are the
// end state and not a history.
json deviceToJson(const Device& device) {
  return {{"protocolVersion", device.protocolVersion()},
          {"model", device.model()},
          {"firmware", device.firmware()},
          {"activationDate", device.activationDate()},
          {"routingEditable", device.routingEditable()},
          {"channelsLinked", device.channelsLinked()},
          {"initialized", device.initialized()},
          {"initProgress", device.initProgress()}};
}

void runReplay(const ReplayOptions& options) {
  Bytes capture;
  if (!readFile(options.path, capture)) {
    fail(makeError(ErrorCode::kPathNotReadable, {options.path}));
    return;
  }
  ToolContext context;
  // Its frames list is read after the replay to show what the application sent in answer to the
  // capture.
  RecordingCommunicator& transport =
      context.context().emplace<RecordingCommunicator>(context.get<CurrentTransport>());
  Device& device = context.get<Device>();

  json topicsSeen = json::array();
  for (const char* topic : {topics::kConnection, topics::kInitStarted, topics::kInitFinished,
                            topics::kDataUpdated, topics::kAuthenticate, topics::kImport}) {
    std::string name = topic;
    // The listeners must be in place before the first chunk, or early topics would be missed. The
    // name is captured by value because the string ends with each pass; each event is stored as a
    // pair of name and value, in order of arrival.
    context.get<BroadcastReceiver>().subscribe(name, [&topicsSeen, name](int value) {
      topicsSeen.push_back({name, value});
    });
  }

  MessageCenter& center = context.get<MessageCenter>();
  std::size_t chunk = static_cast<std::size_t>(options.chunk);
  // The last chunk may be shorter: 45 bytes in chunks of 20 arrive as 20, 20 and 5. An empty
  // capture feeds nothing, yet the document is still printed.
  for (std::size_t at = 0; at < capture.size(); at += chunk) {
    center.onReceive(ByteView(capture).subspan(at, std::min(chunk, capture.size() - at)));
  }

  json sent = json::array();
  for (const Bytes& frame : transport.frames) {
    sent.push_back(toHex(frame));
  }
  json document = {{"device", deviceToJson(device)},
                   {"store", storeToJson(context.get<DataCenter>())},
                   {"sent", std::move(sent)},
                   {"topics", std::move(topicsSeen)}};
  std::cout << dumpJson(document) << "\n";
}

}  // namespace

void registerReplayCommand(CLI::App& app) {
  auto options = std::make_shared<ReplayOptions>();
  CLI::App* cmd = app.add_subcommand("replay", "replay a capture of processor bytes, print JSON");
  cmd->add_option("CAPTURE", options->path, "file of bytes as received from the processor")
      ->required();
  // The lower bound of 1 matters, since a chunk of 0 would keep the replay loop from advancing.
  cmd->add_option("--chunk", options->chunk, "bytes per received chunk (default 20)")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  cmd->callback([options] { runReplay(*options); });
}

}  // namespace orlivo::tool
