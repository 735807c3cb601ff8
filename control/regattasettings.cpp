/*
 * Keeps the regatta search's tolerances and dead angles in step with the four edit texts. The text
 * leads: a file read or an up-down step changes it first, then editChanged derives the value in
 * use and has the regatta display rewrite its label. Texts and values both live in the store's
 * settings, so the window keeps no copy of them, and closing it saves the texts.
 */
#include "control/regattasettings.h"

#include <algorithm>

#include "nmea/GPS.h"

namespace halvane {

namespace {

// The enumerator's number indexes both the texts and kRegattaRanges, so all three must keep one
// order.
std::size_t indexOf(RegattaEdit edit) { return static_cast<std::size_t>(edit); }

}  // namespace

RegattaSettingsWindow::RegattaSettingsWindow(SettingsStore &store, RegattaDisplay &regatta)
    : store_(store), regatta_(regatta) {}

RegattaSettings &RegattaSettingsWindow::settings() { return store_.settings().regatta; }

const std::string &RegattaSettingsWindow::editText(RegattaEdit edit) const {
  return store_.settings().regatta.texts[indexOf(edit)];
}

SettingsFileResult RegattaSettingsWindow::formCreate() {
  SettingsFileResult result = store_.lireecartawaspd();
  // Values and labels follow the texts just read through editChanged; unless the read was
  // completed they are left alone.
  if (result.outcome == SettingsFileResult::Outcome::done) {
    for (const RegattaEdit edit :
         {RegattaEdit::ecartawa, RegattaEdit::ecartspd, RegattaEdit::mort0, RegattaEdit::mort180}) {
      editChanged(edit);
    }
  }
  return result;
}

SettingsFileResult RegattaSettingsWindow::formActivate() { return formCreate(); }

void RegattaSettingsWindow::upDownClick(RegattaEdit edit, bool up) {
  const UpDownRange range = kRegattaRanges[indexOf(edit)];
  std::string &text = settings().texts[indexOf(edit)];
  const auto shown = textToInt(text);
  // A text out of range is pulled in before the step: for mort0 (22..40), "50" counts as 40, so up
  // gives 40 and down gives 39.
  int position = std::clamp(shown ? static_cast<int>(*shown) : range.min, range.min, range.max);
  position = std::clamp(position + (up ? 1 : -1), range.min, range.max);
  const std::string stepped = std::to_string(position);
  if (stepped == text) return;  // at an end: the text does not change
  text = stepped;
  editChanged(edit);
}

void RegattaSettingsWindow::editChanged(RegattaEdit edit) {
  RegattaSettings &values = settings();
  const std::string &text = values.texts[indexOf(edit)];
  if (edit == RegattaEdit::ecartspd) {
    values.spdTolerance = textToReal(text) / 10;  // the edit holds tenths of a knot
  } else if (const auto value = textToInt(text)) {
    if (edit == RegattaEdit::ecartawa) values.awaTolerance = *value;
    if (edit == RegattaEdit::mort0) values.deadAngleUpwind = *value;
    if (edit == RegattaEdit::mort180) values.deadAngleDownwind = *value;
  }
  // The label is rewritten even when the text was no integer and the value stayed.
  if (edit == RegattaEdit::ecartawa || edit == RegattaEdit::ecartspd) {
    regatta_.showTolerances();
  } else {
    regatta_.showDeadAngles();
  }
}

void RegattaSettingsWindow::checkBox1Click(bool checked) {
  CheckBox1 = checked;
  regatta_.view.GroupBox1Visible = checked;
}

SettingsFileResult RegattaSettingsWindow::formClose() {
  SettingsFileResult result = store_.enregistreecartawaspd();
  regatta_.showTolerances();
  regatta_.showDeadAngles();
  return result;
}

}  // namespace halvane
