// The sentence viewer window "NMEA sentences" (Tleterminal), as plain state.
//
// While capture is on, every sentence shown is also appended to the viewer's list; the list
// never holds more than 30 lines, because the line that would be the 31st empties it instead
// of scrolling. The window renders lines(), background(), the caption of "Control scrolling"
// and whether "Delete" is visible, and forwards its button presses here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {

// 0x00BBGGRR, as the other colours of the program.
enum class ViewerBackground : std::int32_t {
  Window = 0xFFFFFF,  // before the first sentence
  Cream = 0xF0FBFF,   // recording look running
  Red = 0x0000FF,     // recording look stopped
};

// The captions of "Control scrolling" once it has been pressed.
inline constexpr std::string_view kResumeScrollingCaption = "Reprendre le défilement";
inline constexpr std::string_view kStopScrollingCaption = "Arrêter le défilement";
inline constexpr std::string_view kControlScrollingCaption = "Control scrolling";

class SentenceViewer {
 public:
  static constexpr std::size_t kMaxLines = 30;

  // The main window's "+" button: capture on, then the window is shown.
  void open();

  // The window is shown: "Delete" is hidden until "Control scrolling" is pressed.
  void shown() { deleteVisible_ = false; }

  // The window closed: capture off.
  void closed() { capturing_ = false; }

  // "Control scrolling": toggles capture; its caption tells what the next press does, and
  // "Delete" becomes visible from the first press on.
  void controlScrolling();

  // "Delete": empties the list.
  void deleteLines() { lines_.clear(); }

  // A sentence was shown in the main window: appended while capturing (a 31st line empties
  // the list), and the background follows the recording look, cream while it runs and red
  // otherwise, whether capturing or not.
  void add(std::string_view sentence, bool recordingLookRunning);

  bool capturing() const { return capturing_; }
  const std::vector<std::string> &lines() const { return lines_; }
  ViewerBackground background() const { return background_; }
  std::string_view controlScrollingCaption() const { return caption_; }
  bool deleteVisible() const { return deleteVisible_; }

 private:
  bool capturing_ = false;
  std::vector<std::string> lines_;
  ViewerBackground background_ = ViewerBackground::Window;
  std::string_view caption_ = kControlScrollingCaption;
  bool deleteVisible_ = false;
};

}  // namespace halvane
