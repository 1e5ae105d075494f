/*
 * Turns JSON cabin descriptions into speakers, seats and an optional cabin response, and checks
 * either the parsed values or the exact English error line. Most cases go through a small helper
 * that serves the response files from an in-memory table, so the parser runs without touching the
 * disk. The last test reads the cabin from the source tree by path instead, and so depends on what
 * that asset contains.
 */
#include "app/cabin/cabin_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/platform/error_texts.h"

namespace orlivo {
namespace {

const std::map<std::string, std::string> kFiles = {
    {"woofer.txt", "* woofer\n20 80\n20000 70\n"},
    {"room.frd", "20 10 0\n100 0 0\n20000 0 0\n"},
    {"backwards.txt", "100 80\n50 80\n"},
};

// The lambda stands where the disk would be. An empty optional, returned for a name that is not in
// the table, is what becomes "cannot read the file" in the error cases.
CabinRead read(const std::string& json) {
  return readCabin(json, [](const std::string& name) -> std::optional<std::string> {
    const auto found = kFiles.find(name);
    return found == kFiles.end() ? std::nullopt : std::optional<std::string>(found->second);
  });
}

// Dereferences the error, so it may be called only for a read that failed.
std::string line(const CabinRead& read) { return errorLine(*read.error, Language::kEnglish); }

TEST(CabinFile, ReadsSpeakersSeatsAndTheCabin) {
  const CabinRead cabin = read(R"({"speakers": [
      {"output": 0, "response": "woofer.txt", "distances_cm": {"driver": 95, "passenger": 140}},
      {"output": 15, "response": "woofer.txt", "distances_cm": {"passenger": 60.5, "driver": 130}}],
    "cabin": "room.frd"})");
  // The streamed text is evaluated only when the assertion fails, so line() never meets a read
  // without an error here.
  ASSERT_TRUE(cabin.ok()) << line(cabin);
  ASSERT_EQ(cabin.cabin.speakers.size(), 2U);
  EXPECT_EQ(cabin.cabin.speakers[1].output, 15);
  // This speaker names the passenger before the driver, so the distance has to be found by seat
  // name and not by position.
  EXPECT_DOUBLE_EQ(cabin.cabin.speakers[1].distancesCm.at("passenger"), 60.5);
  EXPECT_EQ(cabin.cabin.speakers[0].response,
            (std::vector<MeasuredPoint>{{20.0, 80.0}, {20000.0, 70.0}}));
  EXPECT_EQ(cabin.cabin.cabinResponse.size(), 3U);
  EXPECT_EQ(cabin.cabin.seats(), (std::vector<std::string>{"driver", "passenger"}));
  // The cabin's own response may be left out.
  EXPECT_TRUE(read(R"({"speakers": [{"output": 3, "response": "woofer.txt",
                                      "distances_cm": {"rear": 200}}]})")
                  .cabin.cabinResponse.empty());
}

TEST(CabinFile, RefusesWhatItCannotPlayNamingTheFieldOrTheFile) {
  // A valid remainder of a speaker. The cases that splice it in are wrong in one place only, so
  // the message can be pinned to that field.
  const std::string speaker = R"("response": "woofer.txt", "distances_cm": {"driver": 95})";
  // Each pair is a document and its whole error line. Output 16 is one past the last valid index,
  // and 99999999999 does not fit a 32-bit int, yet both must give the same range message.
  const std::pair<std::string, std::string> cases[] = {
      {"{\"speakers\": [", "not a JSON document"},
      {"[]", "the cabin: expected an object"},
      {"{}", "speakers: missing"},
      {R"({"speakers": []})", "speakers: expected an array of at least one speaker"},
      {R"({"speakers": [{"output": 16, )" + speaker + "}]}",
       "speakers[0].output: expected an integer 0..15"},
      {R"({"speakers": [{"output": 99999999999, )" + speaker + "}]}",
       "speakers[0].output: expected an integer 0..15"},
      {R"({"speakers": [{)" + speaker + "}]}", "speakers[0].output: missing"},
      {R"({"speakers": [{"output": 1, "response": 3, "distances_cm": {"driver": 95}}]})",
       "speakers[0].response: expected a file name"},
      {R"({"speakers": [{"output": 1, "response": "woofer.txt", "distances_cm": {"driver": 0}}]})",
       "speakers[0].distances_cm.driver: expected a distance above 0 and at most 1000 cm"},
      {R"({"speakers": [{"output": 1, "response": "woofer.txt", "distances_cm": {}}]})",
       "speakers[0].distances_cm: expected an object"},
      {R"({"speakers": [{"output": 0, )" + speaker + R"(}, {"output": 1, "response": "woofer.txt",
          "distances_cm": {"passenger": 95}}]})",
       "speakers[1]: seat \"driver\" is not given for every speaker"},
      {R"({"speakers": [{"output": 1, "response": "tweeter.txt",
          "distances_cm": {"driver": 95}}]})",
       "tweeter.txt: cannot read the file"},
      {R"({"speakers": [{"output": 1, "response": "backwards.txt",
          "distances_cm": {"driver": 95}}]})",
       "backwards.txt: line 2: frequencies go down (50 Hz after 100 Hz): rows must be in rising "
       "frequency"},
      {R"({"speakers": [{"output": 0, )" + speaker + R"(}], "cabin": "missing.frd"})",
       "missing.frd: cannot read the file"},
  };
  for (const auto& [json, message] : cases) {
    const CabinRead cabin = read(json);
    ASSERT_FALSE(cabin.ok()) << json;
    EXPECT_EQ(line(cabin), message) << json;
    // A failed read hands back no speakers, even when the first one parsed well before the fault,
    // as with the seat missing from speakers[1] or the missing cabin response.
    EXPECT_TRUE(cabin.cabin.speakers.empty());
  }
}

TEST(CabinFile, TheShippedCabinIsATwoWayFrontAndASubwoofer) {
  const std::string path = std::string(ORLIVO_SOURCE_DIR) + "/assets/cabin/default.json";
  const CabinRead cabin = readCabinFile(path);
  ASSERT_TRUE(cabin.ok()) << line(cabin);
  EXPECT_EQ(cabin.cabin.seats(), (std::vector<std::string>{"driver", "passenger"}));
  std::vector<int> outputs;
  for (const CabinSpeaker& speaker : cabin.cabin.speakers) {
    outputs.push_back(speaker.output);
  }
  // The comparison is ordered, so rearranging the speakers in the asset breaks this test just as
  // adding or removing one does.
  EXPECT_EQ(outputs, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(cabin.cabin.cabinResponse.empty());
  // A file it names that is missing is named with the cabin file's folder.
  const CabinRead missing = readCabinFile(std::string(ORLIVO_SOURCE_DIR) + "/assets/none.json");
  ASSERT_FALSE(missing.ok());
  // Only a part of the line is searched for, because the path in front of it depends on where the
  // source tree lies.
  EXPECT_NE(line(missing).find("none.json: cannot read the file"), std::string::npos);
}

}  // namespace
}  // namespace orlivo
