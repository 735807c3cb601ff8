// Every deck output of the settings at once: the links of qtdecklinks.h and the Signal K
// client of qtsignalk.h, made from their output names and handed each interval's texts.
#pragma once

#include <QObject>

#include <filesystem>
#include <memory>
#include <vector>

#include "performance/deckstation.h"
#include "performance/outputname.h"
#include "qt/links/qtdecklinks.h"
#include "sources/linkschedule.h"

namespace halvane {

// Every output of the settings, each interval's texts handed to each.
class QtDeckOutputs : public QObject {
  Q_OBJECT

 public:
  // configFolder: where a Signal K client keeps its access (confsignalk).
  QtDeckOutputs(std::filesystem::path configFolder, QObject *parent = nullptr,
                LinkTimings timings = {});
  ~QtDeckOutputs() override;

  // Replaces the outputs by those of the list and starts them. `choice` and `intervalMs` are
  // checked against each serial output's rate: a choice that does not fit is told once.
  void setOutputs(const std::vector<OutputName> &outputs, const DeckSentenceChoice &choice,
                  int intervalMs);
  void send(const DeckSecond &second);

  void onChange(DeckOutputLink::Listener listener) { listener_ = std::move(listener); }
  const std::vector<std::unique_ptr<DeckOutputLink>> &outputs() const { return outputs_; }

 private:
  std::filesystem::path configFolder_;
  LinkTimings timings_;
  std::vector<std::unique_ptr<DeckOutputLink>> outputs_;
  DeckOutputLink::Listener listener_;
};

}  // namespace halvane
