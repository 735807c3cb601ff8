/*
 * Builds one link for each configured output, starts them together and hands each interval's texts
 * to them. setOutputs() replaces the whole set, and send() then routes by kind: the delta goes to
 * Signal K clients, the sentences to the other links. Status lines from the links pass through one
 * shared listener_, looked up at the time of each call.
 */
#include "qt/links/qtdeckoutputs.h"

#include <string>
#include <utility>

#include "qt/links/qtsignalk.h"

namespace halvane {

QtDeckOutputs::QtDeckOutputs(std::filesystem::path configFolder, QObject *parent,
                             LinkTimings timings)
    : QObject(parent), configFolder_(std::move(configFolder)), timings_(timings) {}

QtDeckOutputs::~QtDeckOutputs() {
  // Cleared first, so that stopping the links cannot call an owner that may itself be going away.
  listener_ = nullptr;
  for (auto &output : outputs_) output->stop();
}

void QtDeckOutputs::setOutputs(const std::vector<OutputName> &outputs,
                               const DeckSentenceChoice &choice, int intervalMs) {
  for (auto &output : outputs_) output->stop();
  outputs_.clear();
  for (const OutputName &name : outputs) {
    std::unique_ptr<DeckOutputLink> output;
    switch (name.kind) {
      case OutputKind::TcpServer:
        output = std::make_unique<TcpDeckServer>(name, timings_, this);
        break;
      case OutputKind::Udp:
        output = std::make_unique<UdpDeckSender>(name, timings_, this);
        break;
      case OutputKind::Serial:
        output = std::make_unique<SerialDeckWriter>(name, timings_, this);
        // A choice that does not fit is only told; the output is still made and started.
        if (const std::string problem = serialBudgetProblem(choice, name.baudRate, intervalMs);
            !problem.empty() && listener_) {
          listener_("output " + outputNameText(name) + ": " + problem);
        }
        break;
      case OutputKind::SignalK:
        output = std::make_unique<SignalKDeckClient>(name, configFolder_, timings_, this);
        break;
    }
    output->onChange([this](const std::string &line) {
      if (listener_) listener_(line);
    });
    // The links are also QObject children of this object, but outputs_ goes before QObject deletes
    // children, so each is deleted once.
    outputs_.push_back(std::move(output));
  }
  for (auto &output : outputs_) output->start();
}

void QtDeckOutputs::send(const DeckSecond &second) {
  for (auto &output : outputs_) {
    if (output->name().kind == OutputKind::SignalK) {
      if (!second.signalK.empty()) output->sendDelta(second.signalK);
    } else {
      output->sendSentences(second.sentences);
    }
  }
}

}  // namespace halvane
