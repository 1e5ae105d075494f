#pragma once

#include <QWidget>

namespace orlivo {

class AppContext;
class ChoiceBox;
class ClickButton;
class Effect;
class PresetFlows;
class Source;
class UnwrittenMark;

// The right group of the control strip: the input-source drop-down (items enabled by the
// processor's source mask), the mode drop-down (items enabled for the modes that hold a stored
// tuning), the mark that the live tuning is not written, and WRITE with that mark too. The
// drop-downs redraw when Source or Effect notifies and report a choice to their model.
class SourceModeWrite : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSourceCount = 8;
  static constexpr int kGroupGap = 16;

  SourceModeWrite(AppContext& context, PresetFlows& flows, QWidget* parent = nullptr);

  ChoiceBox* sourceBox() const { return _sourceBox; }
  ChoiceBox* modeBox() const { return _modeBox; }
  ClickButton* writeButton() const { return _write; }
  // "not written" beside the mode drop-down.
  UnwrittenMark* unwrittenMark() const { return _unwritten; }

 private:
  void redrawSource();
  void redrawMode();

  Source& _source;
  Effect& _effect;
  ChoiceBox* _sourceBox;
  ChoiceBox* _modeBox;
  ClickButton* _write;
  UnwrittenMark* _unwritten;
};

}  // namespace orlivo
