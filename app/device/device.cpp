#include "app/device/device.h"

#include "app/platform/app_context.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"

namespace orlivo {

Device::Device() {
  MessageCenter::instance().setInitProgressHandler(
      [this](int total, int received) { setInitProgress(total, received); });
}

Device& Device::instance() { return AppContext::current().get<Device>(); }

void Device::setInitProgressValue(double progress) {
  _initProgress = progress;
  notify();
}

void Device::setInitProgress(int total, int received) {
  _initProgress = total > 0 ? static_cast<double>(received) / total : 0.0;
  notify();
  if (received == total) {
    BroadcastReceiver::instance().publish(topics::kInitFinished, 0);
  }
}

}  // namespace orlivo

namespace orlivo {

void Device::joinRefresh(Observable& model, RefreshOrder order) {
  auto at = _refreshMembers.begin();
  while (at != _refreshMembers.end() && at->order <= order) {
    ++at;
  }
  _refreshMembers.insert(at, Member{order, &model});
}

void Device::refresh() {
  notify();
  for (const Member& member : _refreshMembers) {
    member.model->notify();
  }
}

}  // namespace orlivo
