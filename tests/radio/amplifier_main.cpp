// orlivo-radio-amplifier: the virtual amplifier served over the air by bluetoothd on one adapter.
//
//   orlivo-radio-amplifier --adapter hciN [--name NAME] [--drop-after-writes N]
//                          [--drop-after-indications N] [--describe-on-subscribe]
//                          [--simulator-password NNNNNN]
//                          [--simulator-protocol 1|2]
//                          [--simulator-state FILE]
//
// The --drop options break the central's link once, from this side, after so many writes or
// indications of the run (a module that loses power). --describe-on-subscribe sends the
// processor's self-description as soon as a central switches the indications on, before the
// central has finished its connection sequence and before it asked anything.
// Prints "amplifier ready" once it advertises.
// SIGTERM or SIGINT ends it: the processor's memory is written to the state file (when one is
// given) and the counts of writes and indications are printed.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/platform/byte_writer.h"
#include "simulator/processor_codes.h"
#include "simulator/processor_layout.h"
#include "simulator/processor_settings.h"
#include "simulator/virtual_processor.h"
#include "tests/radio/amplifier_peripheral.h"

namespace {

std::atomic<bool> stopRequested{false};

void requestStop(int /*signal*/) { stopRequested = true; }

QString optionValue(const QStringList& arguments, const QString& name, const QString& fallback) {
  const auto at = arguments.indexOf(name);
  return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}

bool powerOn(QDBusConnection& bus, const QString& adapterPath) {
  QDBusInterface properties(QStringLiteral("org.bluez"), adapterPath,
                            QStringLiteral("org.freedesktop.DBus.Properties"), bus);
  QDBusMessage reply =
      properties.call(QStringLiteral("Set"), QStringLiteral("org.bluez.Adapter1"),
                      QStringLiteral("Powered"), QVariant::fromValue(QDBusVariant(true)));
  if (reply.type() == QDBusMessage::ErrorMessage) {
    std::fprintf(stderr, "cannot power %s on: %s\n", qPrintable(adapterPath),
                 qPrintable(reply.errorMessage()));
    return false;
  }
  return true;
}

orlivo::ProcessorSettings processorSettings(int argc, char** argv) {
  std::vector<std::string> problems;
  orlivo::ProcessorSettings settings = orlivo::ProcessorSettings::fromArguments(
      std::vector<std::string>(argv + 1, argv + argc), &problems);
  for (const std::string& p : problems) {
    std::fprintf(stderr, "%s\n", p.c_str());
  }
  return settings;
}

// Runs the event loop until SIGTERM or SIGINT (or a quit from inside).
void runUntilStopped() {
  std::signal(SIGTERM, requestStop);
  std::signal(SIGINT, requestStop);
  QTimer stopPoll;
  QObject::connect(&stopPoll, &QTimer::timeout, [] {
    if (stopRequested) {
      QCoreApplication::quit();
    }
  });
  stopPoll.start(100);
  QCoreApplication::exec();
}

// Serves the amplifier on the adapter until stopped; the exit status.
struct Faults {
  int dropAfterWrites = 0;
  int dropAfterIndications = 0;
  bool describeOnSubscribe = false;
};

// The processor's self-description frame (model and firmware of its settings).
orlivo::Bytes selfDescription(const orlivo::ProcessorSettings& settings) {
  namespace codes = orlivo::processor_codes;
  orlivo::ByteWriter payload;
  payload.u8(settings.protocolVersion).zeros(codes::kDeviceInfoUnusedBytes);
  for (const auto& [text, width] : {std::pair{settings.model, codes::kModelBytes},
                                    std::pair{settings.firmware, codes::kFirmwareBytes}}) {
    const auto field = static_cast<std::size_t>(width);
    const std::size_t n = std::min(text.size(), field);
    payload.bytes(orlivo::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), n))
        .zeros(field - n);
  }
  payload.zeros(codes::kDeviceInfoTailBytes);
  return orlivo::ProcessorLayout::deviceFrame(codes::kDeviceInfo, payload.data());
}

int serve(const QString& adapter, const QString& name, Faults faults,
          orlivo::VirtualProcessor& processor) {
  QDBusConnection bus = QDBusConnection::systemBus();
  const QString adapterPath = QStringLiteral("/org/bluez/") + adapter;
  if (!bus.isConnected() || !powerOn(bus, adapterPath)) {
    std::fprintf(stderr, "no system bus or no adapter %s\n", qPrintable(adapter));
    return 1;
  }
  orlivo::AmplifierPeripheral peripheral(bus, adapterPath, name, processor);
  peripheral.onWrite = [&peripheral, faults](const orlivo::Bytes& /*bytes*/) {
    if (peripheral.writesReceived() == faults.dropAfterWrites) {
      std::printf("dropping the link after write %d\n", faults.dropAfterWrites);
      std::fflush(stdout);
      peripheral.dropLink();
    }
  };
  peripheral.onIndication = [&peripheral, faults] {
    if (peripheral.indicationsSent() == faults.dropAfterIndications) {
      std::printf("dropping the link after indication %d\n", faults.dropAfterIndications);
      std::fflush(stdout);
      peripheral.dropLink();
    }
  };
  if (faults.describeOnSubscribe) {
    peripheral.onSubscribed = [&peripheral, &processor] {
      std::printf("describing itself before any request\n");
      std::fflush(stdout);
      peripheral.indicate(selfDescription(processor.settings()));
    };
  }
  int status = 0;
  peripheral.start(
      [&name, &adapter] {
        std::printf("amplifier ready: \"%s\" on %s\n", qPrintable(name), qPrintable(adapter));
        std::fflush(stdout);
      },
      [&status](const QString& problem) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        status = 1;
        QCoreApplication::quit();
      });
  runUntilStopped();
  std::printf("writes %d, indications %d\n", peripheral.writesReceived(),
              peripheral.indicationsSent());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  const QString adapter = optionValue(arguments, QStringLiteral("--adapter"), QString());
  if (adapter.isEmpty()) {
    std::fprintf(stderr, "usage: orlivo-radio-amplifier --adapter hciN [options]\n");
    return 2;
  }
  const QString name = optionValue(arguments, QStringLiteral("--name"), QStringLiteral("O&V DSP"));
  Faults faults;
  faults.dropAfterWrites =
      optionValue(arguments, QStringLiteral("--drop-after-writes"), QStringLiteral("0")).toInt();
  faults.dropAfterIndications =
      optionValue(arguments, QStringLiteral("--drop-after-indications"), QStringLiteral("0"))
          .toInt();
  faults.describeOnSubscribe = arguments.contains(QStringLiteral("--describe-on-subscribe"));
  const orlivo::ProcessorSettings settings = processorSettings(argc, argv);
  orlivo::VirtualProcessor processor(
      settings, [](const std::string& line) { std::printf("processor: %s\n", line.c_str()); });

  int status = serve(adapter, name, faults, processor);
  if (!settings.stateFile.empty() && !processor.saveState().ok()) {
    std::fprintf(stderr, "cannot save the processor's memory\n");
    status = 1;
  }
  return status;
}
