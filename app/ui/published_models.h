#pragma once

namespace orlivo {

class AppContext;

// Makes the process-wide observable models, in the order screens are offered them: LocaleSetting,
// Bluetooth, Device, Source, Effect, Volume, Bass, Mix, Delay, Phase, Mute, CrossOver, Equalizer,
// Noise, FrequencyMix. Screens then take them from the context.
void publishModels(AppContext& context);

}  // namespace orlivo
