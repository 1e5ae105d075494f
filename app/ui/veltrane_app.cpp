#include "app/ui/veltrane_app.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

#include "app/device/device.h"
#include "app/model/pending_edits.h"
#include "app/platform/app_context.h"
#include "app/platform/scheduler.h"
#include "app/ui/active_language.h"
#include "app/ui/bilingual.h"
#include "app/ui/focus_ring.h"
#include "app/ui/locale_setting.h"
#include "app/ui/my_home_page.h"
#include "app/ui/overlay_host.h"
#include "app/ui/theme.h"
#include "app/ui/watch.h"

namespace orlivo {

VeltraneApp::VeltraneApp(AppContext& context, QWidget* parent)
    : QWidget(parent),
      _language(context.get<ActiveLanguage>()),
      _title(kTitle),
      _home(new MyHomePage(context, _title, this)) {
  setObjectName("VeltraneApp");
  setWindowTitle(_title);
  // The view holds the keyboard whenever no control does (so the shortcuts work), and the focus
  // comes back to it when a dialog opened from an unfocusable control closes: a screen reader
  // then names the application rather than an anonymous panel.
  setAccessibleName(_title);
  setMinimumSize(theme::kMinimumWidth, theme::kMinimumHeight);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Highlight, theme::kAccent);
  palette.setColor(QPalette::HighlightedText, Qt::white);
  setPalette(palette);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_home);
  _overlay = new OverlayHost(this, context.get<Scheduler>());
  new FocusRing(this);
  watch(context.get<LocaleSetting>(), this, [this] { redrawTexts(); });
  _qtTexts.showChinese(_language.isChinese());
  // Edits that could not reach the processor before the link went down are worth a word: the
  // amplifier no longer plays what the page shows.
  PendingEdits& pending = context.get<PendingEdits>();
  watch(pending, this, [this, &pending] {
    if (pending.lastDropped() > 0) {
      QString n = QString::number(pending.lastDropped());
      _overlay->showToast(tr2("Connection lost: " + n + " unsent change(s) did not reach the DSP",
                              "连接已断开：" + n + " 项修改未发送到DSP"));
    }
  });
  // A self-description cut on the way leaves the model and firmware unknown for this connection.
  watch(context.get<Device>().descriptionLosses(), this, [this] {
    _overlay->showToast(tr2("The DSP's model and firmware did not arrive: reconnect to read them",
                            "DSP型号和固件信息未完整接收：请重新连接以读取"));
  });
}

void VeltraneApp::redrawTexts() {
  _qtTexts.showChinese(_language.isChinese());
  // Widgets that cache a text (none of ours; Qt's own may) hear about it as a language change.
  QList<QWidget*> widgets = findChildren<QWidget*>();
  widgets.prepend(this);
  for (QWidget* widget : widgets) {
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(widget, &change);
    widget->updateGeometry();
    widget->update();
  }
}

}  // namespace orlivo
