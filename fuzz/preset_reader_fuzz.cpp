// The preset reader with any file content: a failed load leaves the store untouched; a load that
// succeeds re-saves to a file that loads to the same store and saves to the same bytes again.
#include "app/presets/preset_codec.h"
#include "app/store/data_center.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orlivo;
  fuzz::Harness harness;
  DataCenter& store = DataCenter::instance();
  store.activeMode.masterVolume = -3;  // unsaved edit: must survive a failed load
  const DataCenter before = store;

  Status status = PresetCodec::decode(ByteView(data, size), store);
  if (!status.ok()) {
    FUZZ_CHECK(store == before);
    return 0;
  }
  FUZZ_CHECK(store.activeMode == store.modes[store.activeModeIndex]);

  Bytes saved = PresetCodec::encode(store);
  FUZZ_CHECK(saved.size() == PresetCodec::kFileSizeV6);
  DataCenter reloaded = before;
  FUZZ_CHECK(PresetCodec::decode(saved, reloaded).ok());
  FUZZ_CHECK(reloaded == store);
  FUZZ_CHECK(PresetCodec::encode(reloaded) == saved);
  return 0;
}
