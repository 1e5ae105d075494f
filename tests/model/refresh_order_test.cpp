/*
 * Checks the order in which a device refresh notifies the models. Listeners append their model's
 * name to one shared list, and the refresh is then expected to leave exactly the given sequence.
 */
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/model/bass.h"
#include "app/model/cross_over.h"
#include "app/model/delay.h"
#include "app/model/effect.h"
#include "app/model/equalizer.h"
#include "app/model/frequency_mix.h"
#include "app/model/mix.h"
#include "app/model/mute.h"
#include "app/model/noise.h"
#include "app/model/phase.h"
#include "app/model/source.h"
#include "app/model/volume.h"
#include "tests/model/model_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

using RefreshOrderTest = testkit::ModelTest;

TEST_F(RefreshOrderTest, DeviceRefreshNotifiesTheModelsInTheirOrderWhateverTheCreationOrder) {
  std::vector<std::string> notified;
  auto watch = [&](Observable& model, const char* name) {
    // name is captured by value because the parameter is gone once watch returns; notified
    // outlives the refresh and is captured by reference.
    model.addListener([&notified, name] { notified.push_back(name); });
  };
  // Created deliberately out of order.
  watch(the<Noise>(), "Noise");
  watch(the<Equalizer>(), "Equalizer");
  watch(the<Bass>(), "Bass");
  watch(the<Source>(), "Source");
  watch(the<CrossOver>(), "CrossOver");
  watch(the<Mute>(), "Mute");
  watch(the<Mix>(), "Mix");
  watch(the<Volume>(), "Volume");
  watch(the<Phase>(), "Phase");
  watch(the<Effect>(), "Effect");
  watch(the<Delay>(), "Delay");
  watch(the<Device>(), "Device");
  // Watched but absent from the expected list: a refresh must not notify FrequencyMix.
  watch(the<FrequencyMix>(), "FrequencyMix");

  the<Device>().refresh();

  // Comparing the whole list also catches a model that is notified twice or left out.
  EXPECT_EQ(notified,
            (std::vector<std::string>{"Device", "Source", "Effect", "Volume", "Delay", "Mute",
                                      "Bass", "Phase", "Mix", "Equalizer", "CrossOver", "Noise"}));
}

}  // namespace
}  // namespace orlivo
