/*
 * Builds the bilingual name of an edit from its label. placeName asks bandPlace, then
 * numberedPlace, and falls back on plainPlace; the first two return nothing for a kind they do not
 * name. editStepName then adds the output where one applies. The functions hold no state, and the
 * result depends on the label alone.
 */
#include "app/ui/edit_step_name.h"

#include <optional>

namespace orlivo {

namespace {

// Labels count from 0 and names from 1, so index 0 gives "1".
QString number(int index) { return QString::number(index + 1); }

// A band of the equalizer, when the edit changes one.
std::optional<BiText> bandPlace(const EditLabel& label) {
  // Built before the kind is known; for an edit of another kind the text goes unused, whatever the
  // label's band holds.
  const QString band = number(label.band);
  switch (label.kind) {
    case EditKind::kBandGain:
      return BiText{"band " + band + " gain", "第" + band + "段增益"};
    case EditKind::kBandFrequency:
      return BiText{"band " + band + " frequency", "第" + band + "段频率"};
    case EditKind::kBandQ:
      return BiText{"band " + band + " Q", "第" + band + "段Q值"};
    case EditKind::kBand:
      return BiText{"band " + band, "第" + band + "段"};
    default:
      return std::nullopt;
  }
}

// An input, mix slot, noise gate or channel, when the edit is numbered by one.
std::optional<BiText> numberedPlace(const EditLabel& label) {
  // The same index numbers an input, a mix slot, a noise gate or an output, depending on the kind.
  const QString index = number(label.index);
  switch (label.kind) {
    case EditKind::kInputPolarity:
      return BiText{"input " + index + " polarity", "输入" + index + "相位"};
    case EditKind::kMixSlot:
      return BiText{"mix slot " + index, "混音位" + index};
    case EditKind::kMixSlotRemoved:
      return BiText{"mix slot " + index + " removed", "移除混音位" + index};
    case EditKind::kNoiseGateSwitch:
      return BiText{"noise gate " + index, "噪声门" + index};
    case EditKind::kNoiseGateStandby:
      return BiText{"noise gate " + index + " standby", "噪声门" + index + "待机"};
    case EditKind::kNoiseGateThreshold:
      return BiText{"noise gate " + index + " threshold", "噪声门" + index + "阈值"};
    case EditKind::kNoiseGateTime:
      return BiText{"noise gate " + index + " time", "噪声门" + index + "时间"};
    case EditKind::kInputName:
      return BiText{"input " + index + " name", "输入" + index + "名称"};
    case EditKind::kOutputName:
      return BiText{"output " + index + " name", "输出" + index + "名称"};
    default:
      return std::nullopt;
  }
}

// Every other edit, named by its kind alone.
BiText plainPlace(EditKind kind) {
  switch (kind) {
    case EditKind::kEqualizerReset:
      return {"equalizer reset", "均衡重置"};
    case EditKind::kHighPassFrequency:
      return {"high-pass frequency", "高通频率"};
    case EditKind::kHighPassSlope:
      return {"high-pass slope", "高通斜率"};
    case EditKind::kLowPassFrequency:
      return {"low-pass frequency", "低通频率"};
    case EditKind::kLowPassSlope:
      return {"low-pass slope", "低通斜率"};
    case EditKind::kOutputLevel:
      return {"level", "电平"};
    case EditKind::kMasterLevel:
      return {"master level", "总音量"};
    case EditKind::kMute:
      return {"mute", "静音"};
    case EditKind::kSolo:
      return {"solo", "独奏"};
    case EditKind::kAllPlay:
      return {"all outputs play", "全部播放"};
    case EditKind::kDelay:
      return {"delay", "延时"};
    case EditKind::kPolarity:
      return {"polarity", "相位"};
    case EditKind::kRoute:
      return {"routing", "路由"};
    case EditKind::kFrequencyMixSwitch:
      return {"frequency mix", "分频混音"};
    case EditKind::kFrontMix:
      return {"front mix", "前置混音"};
    case EditKind::kRearMix:
      return {"rear mix", "后置混音"};
    case EditKind::kSource:
      return {"source", "音源"};
    case EditKind::kBluetoothSlave:
      return {"Bluetooth slave", "蓝牙从机"};
    case EditKind::kSuggestedEqualizer:
      return {"suggested EQ", "建议均衡"};
    case EditKind::kJournalRestore:
      return {"restored tuning", "恢复的调音"};
    // A kind with no case in the three switches ends up here and still gets a name. As each switch
    // has a default, a compiler's missing-case warning may stay silent, so a new EditKind needs
    // its case added by hand.
    default:
      return {"edit", "编辑"};
  }
}

// The thing changed, without the output it belongs to.
BiText placeName(const EditLabel& label) {
  // plainPlace has to come last, since it answers for every kind and would hide the numbered
  // names.
  if (std::optional<BiText> band = bandPlace(label)) {
    return *band;
  }
  if (std::optional<BiText> numbered = numberedPlace(label)) {
    return *numbered;
  }
  return plainPlace(label.kind);
}

}  // namespace

BiText editStepName(const EditLabel& label) {
  BiText name = placeName(label);
  // A negative output adds nothing to the name. An edit of an output's name already carries its
  // number from index, so adding the output here would say it twice.
  if (label.output >= 0 && label.kind != EditKind::kOutputName) {
    const QString output = number(label.output);
    name.en += ", output " + output;
    // Chinese puts the output first: mute on output 0 gives "mute, output 1" and "输出1 静音".
    name.zh = "输出" + output + " " + name.zh;
  }
  return name;
}

}  // namespace orlivo
