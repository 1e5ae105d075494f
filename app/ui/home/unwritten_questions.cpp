/*
 * Holds back an action that would end or overwrite an unwritten live tuning until the user has
 * chosen what becomes of it. Both entry points take the action as a callback and run it at once
 * when the tuning is written or no overlay can show a dialog; otherwise the dialog's answer
 * decides. Closing goes the same way: the event filter refuses the close event, asks through
 * beforeLeaving, and closes the window itself once the answer allows it. Writing and saving are
 * left to PresetFlows, which reports back whether the tuning was kept.
 */
#include "app/ui/home/unwritten_questions.h"

#include <QCloseEvent>

#include "app/device/device.h"
#include "app/model/effect.h"
#include "app/model/written_state.h"
#include "app/platform/app_context.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/question_dialog.h"
#include "app/ui/controls/three_way_question.h"
#include "app/ui/home/preset_flows.h"
#include "app/ui/overlay_host.h"

namespace orlivo {

namespace {

constexpr const char* kLeaveQuestionName = "UnwrittenLeaveQuestion";

BiText notWrittenQuestion(UnwrittenQuestions::Leaving leaving, const QString& n) {
  if (leaving == UnwrittenQuestions::Leaving::kClosing) {
    return {"The live tuning is not written. Write it to MODE " + n + " before closing?",
            "当前调音尚未写入。关闭前写入模式" + n + "吗？"};
  }
  return {"The live tuning is not written. Write it to MODE " + n + " before disconnecting?",
          "当前调音尚未写入。断开前写入模式" + n + "吗？"};
}

}  // namespace

UnwrittenQuestions::UnwrittenQuestions(AppContext& context, PresetFlows& flows, QWidget* anchor,
                                       QObject* parent)
    : QObject(parent),
      _device(context.get<Device>()),
      _effect(context.get<Effect>()),
      _written(context.get<WrittenState>()),
      _flows(flows),
      _anchor(anchor) {}

bool UnwrittenQuestions::canWrite() const { return _device.connected() && _device.initialized(); }

void UnwrittenQuestions::beforeLeaving(Leaving leaving, const std::function<void()>& proceed) {
  if (_written.written() || OverlayHost::of(_anchor) == nullptr) {
    proceed();
    return;
  }
  if (canWrite()) {
    askWhileConnected(leaving, proceed);
  } else {
    askWhileOffline(proceed);
  }
}

void UnwrittenQuestions::askWhileConnected(Leaving leaving, const std::function<void()>& proceed) {
  // The mode is fixed when the question opens: the write goes to the mode named in the text even
  // if another becomes active before the answer. Index 2 reads as MODE 3.
  const int mode = _effect.activeModeIndex();
  const QString n = QString::number(mode + 1);
  QPointer<UnwrittenQuestions> self(this);
  openLeaveQuestion(
      new ThreeWayQuestion(PresetFlows::kChoiceWidth, PresetFlows::kChoiceHeight,
                           notWrittenQuestion(leaving, n), {"WRITE TO MODE " + n, "写入模式" + n},
                           {"DISCARD", "放弃"}),
      [self, mode](const PresetFlows::Done& done) {
        // The question may outlive this object; the pointer is then null, nothing is written and
        // `proceed` is not called.
        if (self) {
          self->_flows.writeInto(mode, done);
        }
      },
      proceed);
}

void UnwrittenQuestions::askWhileOffline(const std::function<void()>& proceed) {
  QPointer<UnwrittenQuestions> self(this);
  openLeaveQuestion(
      new ThreeWayQuestion(
          PresetFlows::kChoiceWidth, PresetFlows::kChoiceHeight,
          {"The live tuning is not written, and without a connected processor it cannot be. Save "
           "it to a file?",
           "当前调音尚未写入，未连接处理器时无法写入。要保存到文件吗？"},
          {"SAVE…", "保存…"}, {"DISCARD", "放弃"}),
      [self](const PresetFlows::Done& done) {
        if (self) {
          self->_flows.saveWhatPlays(done);
        }
      },
      proceed);
}

// The overlay is dereferenced without a check: beforeLeaving, which leads here, has already dealt
// with the case of none. Both callbacks are captured by copy, so they remain valid however late
// the answer comes.
void UnwrittenQuestions::openLeaveQuestion(ThreeWayQuestion* question, const Keep& keep,
                                           const std::function<void()>& proceed) {
  question->setObjectName(kLeaveQuestionName);
  question->openOn(*OverlayHost::of(_anchor), /*dismissible=*/true,
                   [keep, proceed](const QVariant& r) {
                     switch (ThreeWayQuestion::answerOf(r)) {
                       case ThreeWayQuestion::Answer::kFirst:
                         keep([proceed](bool kept) {
                           // If the write or save did not keep the tuning, the action is dropped,
                           // so the tuning is not lost with it.
                           if (kept) {
                             proceed();
                           }
                         });
                         break;
                       case ThreeWayQuestion::Answer::kSecond:
                         proceed();
                         break;
                       case ThreeWayQuestion::Answer::kCancel:
                         break;
                     }
                   });
}

void UnwrittenQuestions::beforeReplacingModes(const std::function<void()>& proceed) {
  OverlayHost* overlay = OverlayHost::of(_anchor);
  // The connection plays no part here: the question offers neither a write nor a save, so it is
  // the same with and without a processor.
  if (_written.written() || overlay == nullptr) {
    proceed();
    return;
  }
  auto* question = new QuestionDialog(
      PresetFlows::kChoiceWidth, PresetFlows::kChoiceHeight,
      {"The live tuning is not written. All six modes will be replaced; the live tuning will be "
       "kept only in the backup. Continue?",
       "当前调音尚未写入。六个模式都将被替换，当前调音只会保存在备份中。要继续吗？"});
  question->setObjectName("UnwrittenReplaceQuestion");
  question->okButton()->setLabel({"CONTINUE", "继续"});
  question->openOn(*overlay, /*dismissible=*/true, [proceed](const QVariant& r) {
    if (DialogPanel::isTrue(r)) {
      proceed();
    }
  });
}

void UnwrittenQuestions::guardClosing(QWidget* window) {
  if (_window == window) {
    return;
  }
  // One window is guarded at a time. The old one may already be destroyed; the pointer is then
  // null and there is no filter to remove.
  if (_window) {
    _window->removeEventFilter(this);
  }
  _window = window;
  _window->installEventFilter(this);
}

bool UnwrittenQuestions::eventFilter(QObject* watched, QEvent* event) {
  // Passed on untouched: other objects and events, a close with a written tuning, and the close
  // that the answer itself triggers.
  if (watched != _window || event->type() != QEvent::Close || _closeAnswered ||
      _written.written()) {
    return QObject::eventFilter(watched, event);
  }
  // The window stays until the user has answered; a second request while the question is open
  // asks nothing more.
  event->ignore();
  OverlayHost* overlay = OverlayHost::of(_anchor);
  QWidget* top = overlay != nullptr ? overlay->topDialog() : nullptr;
  // Recognised by name, so a leaving question opened for disconnecting counts as well.
  if (top != nullptr && top->objectName() == kLeaveQuestionName) {
    return true;
  }
  QPointer<UnwrittenQuestions> self(this);
  beforeLeaving(Leaving::kClosing, [self] {
    if (self && self->_window) {
      // Must be set before close(): that call sends a new close event through this same filter,
      // which would otherwise ask again.
      self->_closeAnswered = true;
      self->_window->close();
    }
  });
  return true;
}

}  // namespace orlivo
