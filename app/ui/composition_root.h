#pragma once

namespace orlivo {

class AppContext;

// Builds the process's object graph in `context`, in dependency order: the platform, the store
// and the topic bus, the message center, the link, the device, the models, the files, and the
// services of the screens. What the context already holds stays (the application provides its
// Qt scheduler, task runner and log sink first; a test its fakes); for the rest the application's
// own choices are made here: the Bluetooth LE link, the system clock, the folders of the
// application data and the native file dialogs. This is the one place that looks objects up:
// every class built here receives its collaborators through its constructor.
void composeApplication(AppContext& context);

}  // namespace orlivo
