// The help window Taide: one read-only memo with the skipper's guide to the program.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include <string>
#include <string_view>

namespace halvane {

// The window's caption and the guide it shows (UTF-8): the version line, the screen it
// needs, then "To start the first time:", "Conf page -Actions that can be taken:" and
// "Main page - Actions that can be taken:" with the rest of the program's features.
inline constexpr std::string_view kHelpCaption = "Aide de halvane version 4";
std::string userGuideText();

class Taide : public QWidget {
  Q_OBJECT

 public:
  explicit Taide(QWidget *parent = nullptr);

 private:
  QPlainTextEdit *Memo1;
};

}  // namespace halvane
