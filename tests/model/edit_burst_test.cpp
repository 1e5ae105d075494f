// A realistic editing session: a band dragged, a level slider dragged and a delay stepped, all
// interleaved on one timeline.
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "app/model/delay.h"
#include "app/model/equalizer.h"
#include "app/model/volume.h"
#include "tests/model/model_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

class EditBurstTest : public testkit::ModelTest {
 protected:
  struct Edit {
    std::int64_t atMs;
    std::function<void()> apply;
  };

  // Runs the edits in time order, letting the timers fire in between.
  void play(std::vector<Edit> edits) {
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.atMs < b.atMs; });
    for (const Edit& edit : edits) {
      scheduler.advance(edit.atMs - scheduler.now());
      edit.apply();
    }
    scheduler.advance(1000);
  }

  // Payloads of the sent frames by message code.
  std::map<int, std::vector<Bytes>> payloadsByCode() const {
    std::map<int, std::vector<Bytes>> byCode;
    for (std::size_t n = 0; n < sentCount(); ++n) {
      byCode[codeOf(n)].push_back(payloadOf(n));
    }
    return byCode;
  }
};

TEST_F(EditBurstTest, DragsAndStepsSendOneMessagePerKeyEvery100MsEndingOnTheFinalValue) {
  Equalizer& eq = the<Equalizer>();
  Volume& volume = the<Volume>();
  Delay& delay = the<Delay>();
  std::vector<Edit> edits;

  // Band 10 of output 3 dragged for 2 s at 60 moves per second, from -12 dB up by 0.2 dB a move.
  constexpr int kMoves = 120;
  for (int i = 0; i < kMoves; ++i) {
    double db = -12.0 + 0.2 * i;
    edits.push_back({i * 1000 / 60, [&eq, db] { eq.setGain({3}, 10, db); }});
  }
  // Output 2's level slider dragged from 0 to -10 dB in 0.25 dB steps, one every 10 ms.
  for (int i = 0; i <= 40; ++i) {
    double db = -0.25 * i;
    edits.push_back({300 + i * 10, [&volume, db] { volume.setOutput(2, db); }});
  }
  // Delay of the linked outputs 4 and 5 stepped ten times, one click every 150 ms.
  for (int i = 1; i <= 10; ++i) {
    double x = 0.01 * i;
    edits.push_back({500 + i * 150, [&delay, x] { delay.set({4, 5}, x); }});
  }

  play(edits);

  auto byCode = payloadsByCode();
  const auto& gains = byCode[0xE0];
  const auto& levels = byCode[0x12];   // output 2
  const auto& delays4 = byCode[0x24];  // output 4
  const auto& delays5 = byCode[0x25];  // output 5

  // Edits every 16-17 ms for 2 s: a message at 100, 200, ..., 2000 ms.
  EXPECT_EQ(gains.size(), 20u);
  // Edits from 300 to 700 ms every 10 ms: messages at 400, 500, 600, 700 and 800 ms.
  EXPECT_EQ(levels.size(), 5u);
  // Clicks 150 ms apart never share a timer: one message per click and output.
  EXPECT_EQ(delays4.size(), 10u);
  EXPECT_EQ(delays5.size(), 10u);
  EXPECT_EQ(sentCount(), 20u + 5u + 10u + 10u);

  for (const Bytes& gain : gains) {
    EXPECT_EQ(toHex(Bytes(gain.begin(), gain.begin() + 2)), "030a");
  }
  // The last frame of each key carries the final value.
  EXPECT_EQ(signedWordAt(gains.back(), 2), 1180);  // -12 + 0.2 x 119 = 11.8 dB
  EXPECT_EQ(levels.back(), Bytes{0xD8});           // -1000 / 25 = -40
  EXPECT_EQ(delays4.back(), (Bytes{0x00, 0x0A}));  // 0.1 = 10 steps
  EXPECT_EQ(delays5.back(), (Bytes{0x00, 0x0A}));
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

}  // namespace
}  // namespace orlivo
