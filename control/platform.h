// The small ports through which the core's window logic reaches the platform: message boxes,
// questions, the other windows, file pickers, today's date and the end of the application.
//
// The windowed program implements them with its dialogs and windows; tests implement them
// with scripted answers and a record of what was shown. Every call runs on the user-interface
// thread and returns once the user has answered (a modal window returns once it has closed).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "polar/recordingtick.h"
#include "sources/sentencesources.h"

namespace halvane {

// The windows the main window opens, in the order the program creates them (the main window
// itself comes first and is not listed).
enum class WindowId : std::uint8_t {
  Configuration,    // Tconfport, "Configure"
  BoatName,         // Tnomboat, "Boat Name"
  Editor,           // Teditpol
  Help,             // Taide
  Colours,          // Tlescoul
  Viewer,           // Tleterminal, "NMEA sentences"
  Rename,           // Trenampol
  Diagram,          // Tgraph
  Regatta,          // Tregate
  Current,          // Tafcourant
  RegattaSettings,  // Treglages
};

// Everything the main window asks of the platform. The source controls' prompts (replay file
// picker, folder chooser, OK message, the configuration window) come from SourcePrompts.
class Platform : public SourcePrompts {
 public:
  // A warning box with the buttons Yes and No; true for Yes.
  virtual bool askYesNo(std::string_view caption, std::string_view text) = 0;

  // The recorder's question: a modal box with a question icon and Yes, No and Cancel.
  virtual PromptAnswer askYesNoCancel(const std::string &caption, const std::string &question) = 0;

  // Shows a window modally and returns once it has closed.
  virtual void showModal(WindowId window) = 0;

  // Shows or hides a window that is not modal (help, viewer, diagram, regatta, current).
  virtual void showWindow(WindowId window) = 0;
  virtual void hideWindow(WindowId window) = 0;
  virtual bool windowVisible(WindowId window) const = 0;

  // "See the files in that directory" of the export folder: a file dialog on the folder,
  // default extension ".pol", filter "pol|*.pol", for looking only.
  virtual void browseExportFiles(const std::string &folder) = 0;

  // Today's date in the system's short date format, for the sentence record file name.
  virtual std::string shortDate() const = 0;

  // Now, in UTC seconds since 1970, to stamp the points kept behind the cells; 0 when the
  // platform keeps no time.
  virtual std::int64_t utcSeconds() const { return 0; }

  // Tells the application to end once the current event has been handled. Code after the call
  // still runs.
  virtual void quitApplication() = 0;
};

}  // namespace halvane
