// The windowed program's windows on a temporary home folder, for the window tests: the same
// windows and wiring as the program, with the message boxes, questions and file pickers
// answered from a script instead of waiting for a user.
#pragma once

#include <QLabel>
#include <QObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qt/links/qtsourcelink.h"
#include "qt/windows/lespolaires.h"
#include "qt/windows/qtwidgets.h"
#include "support/runcli.h"

namespace halvane::testing {

class ScriptedPlatform : public QtPlatform {
 public:
  std::vector<std::string> messages;      // every message box shown
  std::optional<std::string> replayFile;  // the answer of the "Read" picker
  bool yesNoAnswer = true;
  PromptAnswer recordAnswer = PromptAnswer::Yes;
  // What the boat-name window does when shown modally: type this name and save (nothing:
  // close it at once, as a user cancelling it).
  std::optional<std::string> boatNameToType;
  Tnomboat *boatNameWindow = nullptr;

  std::vector<std::string> questions;  // every Yes/No question asked
  // Every other modal window shown, in order, and what the test does then (the window is
  // only shown: there is no event loop to wait in, the test drives it after the click).
  std::vector<WindowId> modalsShown;
  std::function<void(WindowId)> onModal;

  // With realDialogs the pickers are the program's own dialogs (the test answers them from a
  // timer while they run); otherwise they answer from the fields above.
  bool realDialogs = false;
  std::optional<std::string> chooseReplayFile(const std::string &folder) override {
    return realDialogs ? QtPlatform::chooseReplayFile(folder) : replayFile;
  }
  std::vector<std::string> logFiles;  // the answer of the "Record from logs..." picker
  std::vector<std::string> chooseLogFiles(const std::string &folder) override {
    return realDialogs ? QtPlatform::chooseLogFiles(folder) : logFiles;
  }
  std::optional<std::string> chooseFolder(const std::string &) override { return std::nullopt; }
  void browseFiles(const std::string &) override {}
  void browseExportFiles(const std::string &) override {}
  void showMessage(std::string_view text) override { messages.emplace_back(text); }
  bool askYesNo(std::string_view, std::string_view text) override {
    questions.emplace_back(text);
    return yesNoAnswer;
  }
  PromptAnswer askYesNoCancel(const std::string &, const std::string &) override {
    return recordAnswer;
  }
  void showModal(WindowId window) override;
  void showConfigurationWindowModal() override { modalsShown.push_back(WindowId::Configuration); }
};

// The program's windows on `home`, created and started as the program does.
class Windows {
 public:
  // Only creates them: start() runs the program start, so a test can script it first.
  explicit Windows(const std::filesystem::path &home);
  void start() { windows.start(); }

  QtSourceLink port;
  ScriptedPlatform platform;
  Session session;
  ProgramWindows windows;
  MainWindowPresenter &presenter = windows.presenter;
  Tpolairedubateau &mainWindow = windows.mainWindow;
};

// Writes bytes to a file, creating its folder.
void writeFile(const std::filesystem::path &path, std::string_view bytes);

// A home folder with the boat "Aria" and the sentences RMC, MWV, VHW and HDG chosen.
void writeAriaHome(const std::filesystem::path &home);

// The child of a window with this object name (a failed expectation when there is none).
template <typename T>
T *child(QObject &window, const char *name) {
  T *found = window.findChild<T *>(name);
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// The text of a window's label, empty when there is no such label.
std::string labelText(QObject &window, const char *name);

// Runs the main window's timers for `seconds` virtual seconds, in the program's order: ten
// replay lines a second, the recording tick, the data watchdog every third second.
void runSeconds(Tpolairedubateau &window, int seconds);

}  // namespace halvane::testing
