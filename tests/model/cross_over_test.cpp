/*
 * Checks that crossover edits are stored at once and reach the processor through a coalescing
 * timer. A setter writes into the active mode, and 100 ms after the first edit of a key one 0x51
 * message goes out with all four settings of that output. Time moves through scheduler.advance, so
 * each test can count frames at an exact moment.
 */
#include "app/model/cross_over.h"

#include <string>
#include <vector>

#include "app/store/data_center.h"
#include "tests/model/model_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

class CrossOverTest : public testkit::ModelTest {
 protected:
  CrossOver& crossOver = the<CrossOver>();
  DataCenter& store = the<DataCenter>();
};

TEST_F(CrossOverTest, FrequencyBurstSendsTheWholeCrossOverOfEachOutputOnce) {
  testkit::NotifyCounter notified(crossOver);
  for (int hz : {60, 70, 80}) {
    crossOver.setHighFrequency({2, 3}, hz);
    scheduler.advance(20);
  }
  EXPECT_EQ(notified.count, 3);
  // Three advances of 20 ms plus this one reach 100 ms after the first edit, so later moves must
  // not restart the timer.
  scheduler.advance(40);
  // Channel, high 80 Hz, slope 0, low 20000 Hz, slope 0.
  EXPECT_EQ(sentHex(), (std::vector<std::string>{appFrame(0x51, "02 0050 00 4e20 00"),
                                                 appFrame(0x51, "03 0050 00 4e20 00")}));
  EXPECT_EQ(crossOver.highFrequency(3), 80);
}

TEST_F(CrossOverTest, FrequencyAndSlopeOfOneOutputSendTwoCompleteMessages) {
  crossOver.setLowSlope({5}, -24);
  scheduler.advance(40);
  crossOver.setLowFrequency({5}, 3000);
  scheduler.advance(60);
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0x51, "05 0014 00 0bb8 e8")});
  // The slope's timer fired at 100 ms and already carried the 3000 Hz set at 40 ms. The frequency
  // has its own timer, which fires at 140 ms with the same content.
  scheduler.advance(40);
  EXPECT_EQ(sentHex().size(), 2u);
  EXPECT_EQ(sentHex()[1], appFrame(0x51, "05 0014 00 0bb8 e8"));
}

TEST_F(CrossOverTest, EachFieldLandsInItsPlace) {
  crossOver.setHighFrequency({0}, 120);
  crossOver.setHighSlope({0}, -18);
  crossOver.setLowFrequency({0}, 8000);
  crossOver.setLowSlope({0}, -48);
  EXPECT_EQ(store.activeMode.crossOvers[0], (CrossOverModel{120, -18, 8000, -48}));
  EXPECT_EQ(the<CrossOver>().getHighFrequency(0), 120);
  EXPECT_EQ(the<CrossOver>().getLowFrequency(0), 8000);
  EXPECT_EQ(crossOver.highSlope(0), -18);
  EXPECT_EQ(crossOver.lowSlope(0), -48);
  scheduler.advance(100);
  ASSERT_EQ(sentCount(), 4u);
  // Four setters are four keys, hence four frames, all built from the final store: 120 Hz, -18,
  // 8000 Hz, -48.
  for (const std::string& frame : sentHex()) {
    EXPECT_EQ(frame, appFrame(0x51, "00 0078 ee 1f40 d0"));
  }
}

struct OrderCase {
  int slope;
  int order;
};

class CrossOverOrder : public CrossOverTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(CrossOverOrder, FollowsTheSlopeTable) {
  store.activeMode.crossOvers[4].lowSlope = GetParam().slope;
  store.activeMode.crossOvers[4].highSlope = GetParam().slope;
  EXPECT_EQ(the<CrossOver>().getLowOrder(4), GetParam().order);
  EXPECT_EQ(the<CrossOver>().getHighOrder(4), GetParam().order);
}

// Slopes steeper than -24 stay at order 4, while -9 and the positive 6 give -1.
INSTANTIATE_TEST_SUITE_P(Cases, CrossOverOrder,
                         ::testing::Values(OrderCase{0, 0}, OrderCase{-6, 1}, OrderCase{-12, 2},
                                           OrderCase{-18, 3}, OrderCase{-24, 4}, OrderCase{-30, 4},
                                           OrderCase{-36, 4}, OrderCase{-48, 4}, OrderCase{-9, -1},
                                           OrderCase{6, -1}));

}  // namespace
}  // namespace orlivo
