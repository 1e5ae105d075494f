/*
 * Feeds byte captures to the replay command and checks the JSON document it prints, then compares
 * the frames printed by the slices and frame commands with messages built in this process.
 * Captures come from DumpBuilder or from single device frames joined into one stream, and pass
 * through a temporary file because the tool is a separate process. The expected store is computed
 * here and turned into JSON with the tool's own storeToJson. For frames that depend on the
 * protocol version, the version in this process's DeviceState has to be set to the one given to
 * the tool.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/protocol/import_message.h"
#include "app/protocol/message_center.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "tests/support/core_fixture.h"
#include "tests/support/dump_builder.h"
#include "tests/support/the.h"
#include "tests/tools/tool_fixture.h"
#include "tools/store_json.h"

namespace orlivo {
namespace {

using nlohmann::json;
using testkit::DumpBuilder;
using testkit::variedDeviceState;
using testkit::variedStore;

using testkit::ToolRun;

class ToolCommandsTest : public testkit::ToolTest {
 protected:
  // The name is the same for each call, so a new capture replaces the previous one. Finish the run
  // that reads a capture before writing the next.
  std::string writeCapture(const Bytes& bytes) {
    std::string path = tempPath("capture.bin");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // An empty chunk leaves the option out, so the tool uses its own default size. Output that is
  // not JSON makes parse throw, which ends the test at once.
  json replay(const Bytes& capture, const std::string& chunk) {
    ToolRun run =
        tool("replay " + writeCapture(capture) + (chunk.empty() ? "" : " --chunk " + chunk));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return json::parse(run.out);
  }
};

TEST_F(ToolCommandsTest, ReplayOfADumpGivesTheSameDocumentForEveryChunkSize) {
  DataCenter sent = variedStore(11);
  DeviceState state = variedDeviceState(2);
  Bytes frame = DumpBuilder(sent, state).frame();
  DataCenter expected = sent;
  // The tool ends a dump with the stored active mode selected, so the expected store takes the
  // same step before the two are compared.
  expected.selectMode(expected.activeModeIndex);

  std::vector<json> documents;
  // The smallest pieces, the default size, and the whole frame in one piece. How the stream is cut
  // must not change the result.
  for (const std::string& chunk : {std::string("1"), std::string(), std::to_string(frame.size())}) {
    json doc = replay(frame, chunk);
    EXPECT_EQ(doc["store"], tool::storeToJson(expected)) << "chunk " << chunk;
    documents.push_back(doc);
  }
  // Compares whole documents, so the device values, sent frames and topics must agree as well as
  // the store.
  EXPECT_EQ(documents[0], documents[1]);
  EXPECT_EQ(documents[1], documents[2]);

  const json& device = documents[0]["device"];
  EXPECT_EQ(device["protocolVersion"], 2);
  EXPECT_EQ(device["activationDate"], "2023-04-26");
  EXPECT_EQ(device["routingEditable"], false);
  EXPECT_EQ(device["channelsLinked"], true);
  EXPECT_EQ(device["initialized"], true);
  EXPECT_EQ(device["initProgress"], 1.0);
  EXPECT_EQ(documents[0]["sent"], json::array());
  EXPECT_EQ(documents[0]["topics"], json::parse(R"([["quill-topic-init-finished", 0],
      ["quill-topic-connection", 3], ["quill-topic-data-updated", 0]])"));
}

TEST_F(ToolCommandsTest, ReplayOfASessionWhoseDumpCarriesExtraBytesInitialises) {
  DataCenter sent = variedStore(13);
  Bytes dump = DumpBuilder(sent, variedDeviceState(2)).payload();
  // Four bytes behind a complete dump, inside the same frame. They must neither prevent
  // initialisation nor change the store.
  dump.insert(dump.end(), {0x00, 0x7F, 0xFF, 0x10});
  Bytes description(64, 0);
  description[0] = 2;
  Bytes capture = testkit::deviceFrame(0xF6, {0, 0, 0});
  for (const Bytes& frame : {testkit::deviceFrame(9, description), testkit::v2Frame(dump),
                             testkit::deviceFrame(0xF6, {0, 0, 0})}) {
    capture.insert(capture.end(), frame.begin(), frame.end());
  }
  DataCenter expected = sent;
  expected.selectMode(expected.activeModeIndex);
  // With 20, the 64-byte description is spread over several pieces. With 512, the short frames
  // arrive together with the start of the dump. Frame ends and piece ends differ in both cases.
  for (const char* chunk : {"20", "512"}) {
    json doc = replay(capture, chunk);
    EXPECT_EQ(doc["device"]["initialized"], true) << "chunk " << chunk;
    EXPECT_EQ(doc["device"]["initProgress"], 1.0) << "chunk " << chunk;
    EXPECT_EQ(doc["store"], tool::storeToJson(expected)) << "chunk " << chunk;
  }
}

TEST_F(ToolCommandsTest, ReplayDocumentHasTheDocumentedShape) {
  // An empty capture changes nothing, so the document shows the default store. This pins the array
  // sizes and key names together with the factory values.
  json doc = replay(Bytes{}, "");
  for (const char* key : {"device", "store", "sent", "topics"}) {
    EXPECT_TRUE(doc.contains(key)) << key;
  }
  const json& store = doc["store"];
  EXPECT_EQ(store["modes"].size(), 6u);
  EXPECT_EQ(store["masks"].size(), 8u);
  EXPECT_EQ(store["eqValidNumbers"].size(), 16u);
  EXPECT_EQ(store["reserveFlags"], json::parse("[false, false, false]"));
  EXPECT_EQ(store["reserveButtons"], json::parse(R"(["", "", ""])"));
  const json& mode = store["activeMode"];
  EXPECT_EQ(mode["eqBands"].size(), 16u);
  EXPECT_EQ(mode["eqBands"][0].size(), 36u);
  EXPECT_EQ(mode["eqBands"][0][29],
            json::parse(R"({"active": 0, "gain": 0, "frequency": 6800, "qValue": 100})"));
  EXPECT_EQ(mode["crossOvers"][15], json::parse(R"({"highFrequency": 20, "highSlope": 0,
      "lowFrequency": 20000, "lowSlope": 0})"));
  EXPECT_EQ(mode["highLevelInputs"][0], json::parse(R"({"phase": 0, "unavailable": 0})"));
  EXPECT_EQ(mode["noiseGates"][2],
            json::parse(R"({"on": 0, "value": -65, "time": 10, "standby": false})"));
  EXPECT_EQ(mode["highLevelRoutes"][0][4], 100);
  EXPECT_EQ(mode["mixRoutes"].size(), 6u);
  EXPECT_EQ(mode["frequencyMix"], json::parse("[0, 50, 50]"));
  EXPECT_EQ(doc["device"]["model"], "");
}

TEST_F(ToolCommandsTest, ReplayRecordsRepliesAndWhatTheApplicationSent) {
  Bytes capture = testkit::deviceFrame(0xF6, {1, 0, 0});
  Bytes mask = testkit::deviceFrame(0xF9, {4, 0, 0, 0, 0, 1});
  Bytes noise = {0x00, 0x13, 0x37};
  // The three noise bytes follow the last frame and must add nothing to the sent frames or the
  // topics.
  for (const Bytes* part : {&mask, &noise}) {
    capture.insert(capture.end(), part->begin(), part->end());
  }
  // Pieces of three bytes cut the frames at places that have nothing to do with their structure.
  json doc = replay(capture, "3");
  EXPECT_EQ(doc["sent"], json::parse(R"(["eefd02f901fa"])"));
  EXPECT_EQ(doc["topics"], json::parse(R"([["quill-topic-authenticate", 0]])"));
  EXPECT_EQ(doc["device"]["initialized"], false);
}

TEST_F(ToolCommandsTest, ReplayOfATruncatedDumpLeavesTheDefaultStore) {
  Bytes payload = DumpBuilder(variedStore(12), variedDeviceState(2)).payload();
  // The payload is cut before v2Frame wraps it, so the frame itself is complete and only its
  // content is too short.
  payload.resize(10000);
  json doc = replay(testkit::v2Frame(payload), "");
  // Equal to a default store, so no part of the short dump may be taken over.
  EXPECT_EQ(doc["store"], tool::storeToJson(DataCenter{}));
  EXPECT_EQ(doc["device"]["initialized"], false);
  // The topic is posted here too, with the same 0 as after a good dump. Whether initialisation
  // worked shows in the device's initialized value, not in the topic.
  EXPECT_EQ(doc["topics"], json::parse(R"([["quill-topic-init-finished", 0]])"));
}

TEST_F(ToolCommandsTest, SlicesPrintsTheEightImportFrames) {
  for (int version : {1, 2}) {
    ToolRun run = tool("slices --protocol " + std::to_string(version));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // ImportMessage takes its version from this state, so it has to follow the version the tool
    // was given.
    the<DeviceState>().protocolVersion = version;
    std::istringstream lines(run.out);
    std::string line;
    int slice = 0;
    while (std::getline(lines, line)) {
      // Stops at a ninth line before a message is built for slice 8, which does not exist. Too few
      // lines are caught by the count after the loop.
      ASSERT_LT(slice, 8);
      EXPECT_EQ(line, toHex(ImportMessage(slice, the<DeviceState>().protocolVersion)
                                .build(the<MessageCenter>().scope())))
          << "slice " << slice;
      ++slice;
    }
    EXPECT_EQ(slice, 8);
  }
  // Twelve hex digits are the first six bytes of the first frame. They are written out here so
  // that one check does not depend on the message classes.
  EXPECT_EQ(tool("slices").out.substr(0, 12), "fa0bccd10200");
}

TEST_F(ToolCommandsTest, FrameBuildsVersionDependentPayloadsForTheGivenProtocol) {
  for (int slice = 0; slice < ImportMessage::kSliceCount; ++slice) {
    for (int version : {1, 2}) {
      std::string arguments = "frame ImportMessage --slice " + std::to_string(slice);
      ToolRun run = tool(arguments + " --protocol " + std::to_string(version));
      ASSERT_EQ(run.exitCode, 0) << arguments << ": " << run.err;
      the<DeviceState>().protocolVersion = version;
      EXPECT_EQ(run.out, toHex(ImportMessage(slice, the<DeviceState>().protocolVersion)
                                   .build(the<MessageCenter>().scope())) +
                             "\n")
          << arguments;
      // Leaving out --protocol must give the same frame as asking for version 2.
      if (version == 2) {
        EXPECT_EQ(tool(arguments).out, run.out) << "version 2 is the default";
      }
    }
  }
  ToolRun gain = tool("frame GainMessage --channel 0 --band 5 --protocol 1");
  EXPECT_EQ(gain.exitCode, 0) << gain.err;
  EXPECT_EQ(gain.out, tool("frame GainMessage --channel 0 --band 5").out)
      << "a payload that does not depend on the version is the same";
}

TEST_F(ToolCommandsTest, BadArgumentsExitWithTwoAndOneLine) {
  // The cases cover a missing file, a missing argument, a folder in place of a file, versions out
  // of range, slice 8 where slices run 0..7, and a message without the slice it needs.
  const char* cases[] = {"replay /nonexistent/capture.bin",
                         "replay",
                         "replay . --chunk 1",
                         "slices --protocol 300",
                         "frame GainMessage --protocol 3",
                         "frame ImportMessage --slice 8",
                         "frame ImportMessage"};
  // The capture exists and can be read, so exit code 2 in the last check has to come from the
  // chunk size of 0.
  std::string capture = writeCapture({0xEF});
  for (const char* arguments : cases) {
    ToolRun run = tool(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_TRUE(run.out.empty()) << arguments;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << arguments << run.err;
  }
  EXPECT_EQ(tool("replay " + capture + " --chunk 0").exitCode, 2);
}

}  // namespace
}  // namespace orlivo
