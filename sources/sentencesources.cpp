/*
 * Feeds sentences from a live link or a replayed file into one list, one viewer and one decoder.
 * receiveBytes cuts bytes into packets, and receivePacket drops those that fail the check before
 * it records, shows and decodes the rest; replayTick shows and decodes a file line without
 * checking or recording it. The states in controls_ keep the two apart: read closes the link
 * before it opens the file, and stop closes the file before it may activate the link again.
 * Opening, losing or closing the link also resets the splitter.
 */
#include "sources/sentencesources.h"

#include "nmea/windows1252.h"
#include "sources/realign.h"

namespace halvane {

std::optional<CheckedSentence> serialPacketChecked(std::string_view packet) {
  // Ends with this function, and the checked text may view it; a caller that gets a null star must
  // therefore go on with the packet, not with text.
  std::string scratch;
  auto checked = checkSentence(realignOnDollar(packet, scratch));
  // The check of a copy says nothing of where the packet's own '*' is; a packet that needed
  // realigning (none from the splitter does) is checked again as delivered by the decoder.
  if (checked && checked->text.data() != packet.data()) checked->star = nullptr;
  return checked;
}

bool serialPacketAccepted(std::string_view packet) {
  return serialPacketChecked(packet).has_value();
}

namespace {

void show(std::string_view sentence, SentenceList &sentenceList, SentenceViewer &viewer,
          const SentenceContext &context) {
  sentenceList.insertAtTop(sentence);
  viewer.add(sentence, context.recordingLookRunning);
}

}  // namespace

void showAndDecode(std::string_view sentence, SentenceList &sentenceList, SentenceViewer &viewer,
                   const SentenceContext &context) {
  show(sentence, sentenceList, viewer, context);
  decodeSentence(sentence, context.settings, context.instruments);
}

void SentenceSources::receiveBytes(std::string_view bytes, const SentenceContext &context) {
  splitter_.feed(bytes, [&](std::string_view packet) { receivePacket(packet, context); });
}

bool SentenceSources::receivePacket(std::string_view packet, const SentenceContext &context) {
  ++packetsReceived_;
  const auto checked = serialPacketChecked(packet);
  if (!checked) return false;
  // A failed write does not hold up the steps below: the recorder keeps its message for
  // takeMessage.
  recorder_.record(packet);
  show(packet, sentenceList_, viewer_, context);
  if (checked->star != nullptr) {
    decodeCheckedSentence(*checked, context.settings, context.instruments);
  } else {
    decodeSentence(packet, context.settings, context.instruments);
  }
  return true;
}

void SentenceSources::replayTick(const SentenceContext &context) {
  // This flag alone does not mean that a replay runs, since it starts out true; the test on line
  // covers the ticks without a file.
  if (!controls_.timerlecturenmeaEnabled) return;
  const auto line = replay_.nextLine();
  if (line) showAndDecode(*line, sentenceList_, viewer_, context);
}

void SentenceSources::read(SentenceLink &port, SourcePrompts &prompts, const Settings &settings) {
  const auto chosen = prompts.chooseReplayFile(settings.sentenceLogFolder);
  if (!chosen || chosen->empty()) return;
  controls_.replayFileName = *chosen;
  // Unchecking "Activate" from code runs its change behaviour: portActive cleared, the group
  // hidden, the port closed and Label23 red.
  controls_.CheckBox3 = false;
  controls_.CheckBox3Enabled = false;
  // Not activateClicked: activateChoice has to keep the user's own choice, which stop reads later.
  activateToggled(false, port);
  controls_.Button1Visible = false;
  controls_.stoplectureVisible = true;
  // Comes after portActive is cleared, so an openPortIfWanted call made as the window closes does
  // not open the port again.
  prompts.closeConfigurationWindow();
  replay_.open(pathFromUtf8(controls_.replayFileName));
  controls_.timerlecturenmeaEnabled = true;
}

void SentenceSources::stop(SentenceLink &port, SourcePrompts &prompts) {
  if (!replay_.close()) prompts.showMessage(kFileNotOpenMessage);
  controls_.Button1Visible = true;
  controls_.stoplectureVisible = false;
  controls_.timerlecturenmeaEnabled = false;
  // Returns only once the window has closed, so "Activate" stays disabled while it is up and the
  // port is opened after it.
  if (!prompts.configurationWindowVisible()) prompts.showConfigurationWindowModal();
  controls_.CheckBox3Enabled = true;
  // A box that is already checked, as when stop is called without a replay, is not activated a
  // second time.
  if (!controls_.CheckBox3 && controls_.activateChoice) {
    // Checking the box from code runs its change behaviour, as a click does.
    controls_.CheckBox3 = true;
    activateToggled(true, port);
  }
}

PortOpening SentenceSources::activateToggled(bool checked, SentenceLink &port) {
  controls_.CheckBox3 = checked;
  if (!checked) {
    controls_.portActive = false;
    controls_.GroupBox10Visible = false;
    closePort(port);
    return {};
  }
  // With attempted left false, opened being false means that no open was tried, not that one
  // failed.
  PortOpening result;
  if (port.isOpen() || !isOpenablePortName(port.portName())) return result;
  result.attempted = true;
  // Drops a partial packet of the earlier connection before the open, so it cannot join the first
  // new bytes and nothing fed after the open is lost.
  splitter_.reset();
  result.opened = port.open(result.errorText);
  if (!result.opened) {
    // Leave a cleanly closed port behind, whatever the platform did; a link that reconnects
    // by itself goes on trying and tells when it is up (portConnected).
    if (!port.reconnectsByItself()) port.close();
    controls_.Label23 = PortLabelColour::Red;
    return result;
  }
  controls_.GroupBox10Visible = true;
  controls_.portActive = true;
  controls_.Label23 = PortLabelColour::Lime;
  return result;
}

PortOpening SentenceSources::activateClicked(bool checked, SentenceLink &port) {
  controls_.activateChoice = checked;
  return activateToggled(checked, port);
}

// Unlike activateToggled, this needs portActive already set and changes neither it nor the group,
// so repeated calls cannot override an unchecked "Activate".
PortOpening SentenceSources::openPortIfWanted(SentenceLink &port) {
  PortOpening result;
  if (port.isOpen() || !isOpenablePortName(port.portName()) || !controls_.portActive) {
    return result;
  }
  result.attempted = true;
  splitter_.reset();
  result.opened = port.open(result.errorText);
  if (!result.opened && !port.reconnectsByItself()) port.close();
  controls_.Label23 = result.opened ? PortLabelColour::Lime : PortLabelColour::Red;
  return result;
}

void SentenceSources::portLost(SentenceLink &port) {
  if (!port.reconnectsByItself()) port.close();
  splitter_.reset();
  controls_.Label23 = PortLabelColour::Red;
}

void SentenceSources::portConnected() {
  splitter_.reset();
  controls_.GroupBox10Visible = true;
  controls_.portActive = true;
  controls_.Label23 = PortLabelColour::Lime;
}

void SentenceSources::closePort(SentenceLink &port) {
  port.close();
  // Follows the close, so nothing fed up to then waits in the splitter for the next opening.
  splitter_.reset();
  controls_.Label23 = PortLabelColour::Red;
}

void SentenceSources::recordSentencesToggled(bool checked, std::string &folderText,
                                             SourcePrompts &prompts) {
  // Set before the chooser runs; a cancelled choice takes it back below.
  controls_.CheckBox4 = checked;
  if (!checked) {
    folderText.clear();
    controls_.LabeledEdit1Visible = false;
    return;
  }
  if (!folderText.empty()) {
    controls_.LabeledEdit1Visible = true;
    return;
  }
  const auto chosen = prompts.chooseFolder("C:\\");
  if (chosen && !chosen->empty()) {
    folderText = *chosen;
    controls_.LabeledEdit1Visible = true;
  } else {
    folderText.clear();
    controls_.CheckBox4 = false;
    controls_.LabeledEdit1Visible = false;
  }
}

void SentenceSources::seeRecordFiles(const std::string &folderText, SourcePrompts &prompts) {
  prompts.browseFiles(folderText);
}

void SentenceSources::changeRecordFolder(std::string &folderText, SourcePrompts &prompts) {
  const auto chosen = prompts.chooseFolder(folderText);
  // Only the edit's text changes here: the recorder keeps its old path until configureRecording is
  // called. Cancelling keeps the old folder, whereas in recordSentencesToggled it leaves the text
  // empty.
  if (chosen && !chosen->empty()) folderText = *chosen;
}

void SentenceSources::configureRecording(std::string_view folder, std::string_view shortDate) {
  recorder_.configure(folder, shortDate);
}

}  // namespace halvane
