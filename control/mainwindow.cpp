/*
 * Builds the recording button's caption: stopped with onlyIfHigher set, it gives "Recording OF >".
 */
#include "control/mainwindow.h"

namespace halvane {

std::string enronofCaption(bool running, bool onlyIfHigher) {
  std::string caption = running ? "Recording ON" : "Recording OF";
  if (onlyIfHigher) caption += " >";
  return caption;
}

}  // namespace halvane
