#pragma once

namespace orlivo {

class AppContext;

// Gives the context the Bluetooth LE device link (unless it has a link) and makes the
// process-wide observable models, in the order screens are offered them: LocaleSetting,
// Bluetooth, Device, Source, Effect, Volume, Bass, Mix, Delay, Phase, Mute, CrossOver, Equalizer,
// Noise, FrequencyMix. Screens then take them from the context.
void publishModels(AppContext& context);

}  // namespace orlivo
