// The preset reader with any file content: a failed load leaves the store untouched; a load that
// succeeds re-saves to a file that loads to the same store and saves to the same bytes again.
#include "app/presets/preset_codec.h"
#include "app/store/data_center.h"
#include "fuzz/fuzz_support.h"

namespace {

// The store as it stands before each load: factory values plus an unsaved edit, which must
// survive a failed load. Built once; each input starts from a copy.
const orlivo::DataCenter& storeBeforeLoad() {
  static const orlivo::DataCenter store = [] {
    orlivo::DataCenter edited;
    edited.activeMode.masterVolume = -3;
    return edited;
  }();
  return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orlivo;
  fuzz::Harness harness;  // the reader logs what it refuses
  const DataCenter& before = storeBeforeLoad();
  // Kept between inputs only to reuse their memory; both are reset from `before` each time.
  static DataCenter store;
  static DataCenter reloaded;
  store = before;

  Status status = PresetCodec::decode(ByteView(data, size), store);
  if (!status.ok()) {
    FUZZ_CHECK(store == before);
    return 0;
  }
  FUZZ_CHECK(store.activeMode == store.modes[store.activeModeIndex]);

  Bytes saved = PresetCodec::encode(store);
  FUZZ_CHECK(saved.size() == PresetCodec::kFileSizeV6);
  reloaded = before;
  FUZZ_CHECK(PresetCodec::decode(saved, reloaded).ok());
  FUZZ_CHECK(reloaded == store);
  FUZZ_CHECK(PresetCodec::encode(reloaded) == saved);
  return 0;
}
