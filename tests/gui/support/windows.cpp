/*
 * Stands in for the user of the windowed program: it answers modal windows from a script and fires
 * the timers by hand. The constructor links the scripted platform to the boat-name window, which
 * showModal() then fills in and closes. Time passes only as runSeconds() calls the timeout
 * handlers.
 */
#include "gui/support/windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <fstream>

namespace halvane::testing {

void ScriptedPlatform::showModal(WindowId window) {
  if (window == WindowId::BoatName && boatNameWindow != nullptr) {
    // The dialog is shown without its own event loop, filled in and closed as a user would.
    boatNameWindow->show();
    if (boatNameToType) {
      auto *edit = boatNameWindow->findChild<QLineEdit *>("LabeledEdit1");
      edit->setText(QString::fromStdString(*boatNameToType));
      // setText() does not emit textEdited, so the signal of real typing is emitted here.
      emit edit->textEdited(edit->text());
      boatNameWindow->findChild<QPushButton *>("Button1")->click();
    }
    if (boatNameWindow->isVisible()) boatNameWindow->reject();
    return;
  }
  // The other modal windows are not run modally by the tests: they would wait for a user.
  modalsShown.push_back(window);
  if (onModal) onModal(window);
}

Windows::Windows(const std::filesystem::path &home)
    : session(home, port, platform), windows(session, port, platform) {
  // Set in the body because platform is built before windows.
  platform.boatNameWindow = &windows.boatName;
}

void writeFile(const std::filesystem::path &path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void writeAriaHome(const std::filesystem::path &home) {
  // The length is given because the bytes hold a NUL, which would end a plain C string early.
  writeFile(home / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  writeFile(home / "config/confnom.nom", "Aria\r\n");
}

std::string labelText(QObject &window, const char *name) {
  QLabel *label = child<QLabel>(window, name);
  return label == nullptr ? std::string() : label->text().toStdString();
}

void runSeconds(Tpolairedubateau &window, int seconds) {
  auto *timer1 = window.findChild<QTimer *>("Timer1");
  auto *replay = window.findChild<QTimer *>("timerlecturenmea");
  for (int second = 1; second <= seconds; ++second) {
    for (int line = 0; line < 10; ++line) {
      if (replay->isActive()) window.timerlecturenmeaTimeout();
    }
    if (timer1->isActive()) window.timer1Timeout();
    // Seconds count from 1 in each call: 7 gives two watchdog ticks, two calls of 2 give none.
    if (second % 3 == 0) window.timer2Timeout();
  }
}

}  // namespace halvane::testing
