// The application's dump decoder and import encoder against the virtual processor's own,
// independently written encoder and decoder of the same layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/device/device.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/device_replies.h"
#include "app/protocol/import_message.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "simulator/virtual_processor.h"
#include "tests/support/core_fixture.h"
#include "tests/support/dump_builder.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

constexpr std::size_t kIndicationBytes = 20;

class ProcessorExchangeTest : public testkit::CoreTest, public ::testing::WithParamInterface<int> {
 protected:
  ProcessorExchangeTest() : device(the<Device>()), processor(settingsFor(GetParam())) {
    processor.setOutput([this](const Bytes& frame) {
      for (std::size_t at = 0; at < frame.size(); at += kIndicationBytes) {
        std::size_t n = std::min(kIndicationBytes, frame.size() - at);
        the<MessageCenter>().onReceive(ByteView(frame).subspan(at, n));
        if (at == 0 && silenceInside && silenceInside(frame)) {
          scheduler.advance(kStaleFrameTimeoutMs);  // the radio goes quiet inside this frame
        }
      }
    });
    the<BroadcastReceiver>().subscribe(topics::kImport, [this](int) { ++acknowledgements; });
  }

  static ProcessorSettings settingsFor(int version) {
    ProcessorSettings settings;
    settings.protocolVersion = version;
    return settings;
  }

  // Hands every frame the application sent so far to the processor.
  void deliverToProcessor() {
    std::vector<Bytes> frames = std::move(transport.frames);
    transport.frames.clear();
    for (const Bytes& frame : frames) {
      processor.receive(frame);
    }
  }

  void connect() {
    the<BroadcastReceiver>().publish(topics::kConnection, ConnectionStage::kIndicationsReady);
    deliverToProcessor();
    the<MessageCenter>().sendMessage(AuthenticateMessage(ProcessorSettings::kDefaultPassword));
    deliverToProcessor();
  }

  // The processor's stored modes with the fields its protocol version does not carry taken from
  // the application's side.
  std::array<ModeModel, kModeCount> comparableModes(const DataCenter& memory,
                                                    const DataCenter& app) const {
    std::array<ModeModel, kModeCount> modes = memory.modes;
    if (GetParam() == 1) {
      for (int k = 0; k < kModeCount; ++k) {
        modes[k].mixSources = app.modes[k].mixSources;
        modes[k].mixRoutes = app.modes[k].mixRoutes;
        modes[k].mixInputs = app.modes[k].mixInputs;
      }
    }
    return modes;
  }

  Device& device;
  VirtualProcessor processor;
  int acknowledgements = 0;
  // Frames after whose first indication the radio stays silent past the stale-frame limit.
  std::function<bool(const Bytes& frame)> silenceInside;
};

TEST_P(ProcessorExchangeTest, DumpOfTheProcessorFillsTheStore) {
  DataCenter varied = testkit::variedStore(13);
  DataCenter& memory = processor.memory();
  memory.modes = varied.modes;
  memory.activeModeIndex = 3;
  memory.source = 6;
  memory.savedModes = 0x2A;
  memory.outputNames = varied.outputNames;

  connect();

  const DataCenter& app = the<DataCenter>();
  ASSERT_TRUE(device.initialized());
  EXPECT_DOUBLE_EQ(device.initProgress(), 1.0);
  EXPECT_EQ(device.protocolVersion(), GetParam());
  EXPECT_EQ(device.model(), processor.settings().model);
  EXPECT_EQ(device.activationDate(), "2024-01-18");
  EXPECT_EQ(app.modes, comparableModes(memory, app));
  EXPECT_EQ(app.activeModeIndex, 3);
  EXPECT_TRUE(app.activeMode == app.modes[3]);
  EXPECT_EQ(app.source, 6);
  EXPECT_EQ(app.savedModes, 0x2A);
  EXPECT_EQ(app.outputNames, varied.outputNames);
  EXPECT_EQ(app.eqValidNumbers, memory.eqValidNumbers);
  if (GetParam() != 1) {
    EXPECT_EQ(app.masks, processor.settings().masks);
  }
}

TEST_P(ProcessorExchangeTest, ImportSlicesReachTheProcessorUnchanged) {
  connect();
  ASSERT_TRUE(device.initialized());

  DataCenter& app = the<DataCenter>();
  DataCenter varied = testkit::variedStore(14);
  app.modes = varied.modes;
  app.inputNames = varied.inputNames;
  app.outputNames = varied.outputNames;
  app.source = 2;
  app.savedModes = 0x3F;
  // The processor's own availability stays with it; the slices carry no such flag.
  for (int k = 0; k < kModeCount; ++k) {
    for (int g = 0; g < kRouteGroupCount; ++g) {
      std::ranges::copy(processor.memory().modes[k].inputs(g), app.modes[k].inputs(g).begin());
    }
  }

  for (int slice = 0; slice < ImportMessage::kSliceCount; ++slice) {
    ASSERT_EQ(acknowledgements, slice);
    the<MessageCenter>().sendMessage(ImportMessage(slice, the<DeviceState>().protocolVersion));
    deliverToProcessor();
  }

  EXPECT_EQ(acknowledgements, 8);
  EXPECT_EQ(processor.importedSlices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  const DataCenter& memory = processor.memory();
  EXPECT_EQ(comparableModes(memory, app), app.modes);
  EXPECT_EQ(memory.inputNames, app.inputNames);
  EXPECT_EQ(memory.outputNames, app.outputNames);
  EXPECT_EQ(memory.source, 2);
  EXPECT_EQ(memory.savedModes, 0x3F);
}

// The self-description cut by a silence: its first bytes are discarded as stale and the rest
// arrives without a start byte. The dump behind it still loads, and the device says that the
// model and firmware of this connection did not arrive instead of showing them empty in silence.
TEST_P(ProcessorExchangeTest, ASelfDescriptionCutBySilenceIsReportedAndTheDumpStillLoads) {
  int losses = 0;
  Subscription heard = device.descriptionLosses().listen([&] { ++losses; });
  silenceInside = [](const Bytes& frame) {
    return frame[0] == kDeviceStartByte && frame[1] == DeviceMessage().code();
  };
  connect();
  EXPECT_TRUE(device.initialized());
  EXPECT_EQ(device.model(), "");
  EXPECT_TRUE(device.descriptionLost());
  EXPECT_EQ(losses, 1);

  // The next connection describes the processor whole: nothing is reported lost any more.
  silenceInside = nullptr;
  the<BroadcastReceiver>().publish(topics::kConnection, ConnectionStage::kDown);
  the<BroadcastReceiver>().publish(topics::kConnection, ConnectionStage::kLinkUp);
  EXPECT_FALSE(device.descriptionLost());
  connect();
  EXPECT_EQ(device.model(), processor.settings().model);
  EXPECT_FALSE(device.descriptionLost());
  EXPECT_EQ(losses, 1);
}

INSTANTIATE_TEST_SUITE_P(Versions, ProcessorExchangeTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Version" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace orlivo
