// The platform ports of the windowed program: message boxes, questions, file pickers, the
// other windows, today's date and the end of the run, with Qt's dialogs.
//
// The windows register themselves under their WindowId once created; a modal window is a
// QDialog shown with exec(), the others are shown and hidden as they are. The tests derive
// from this class to answer the boxes and pickers from a script, keeping the window plumbing.
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/editpolairelogic.h"
#include "control/platform.h"

namespace halvane {

class QtPlatform : public Platform {
 public:
  // parent: the window the boxes and pickers belong to (the main window), may be set later.
  explicit QtPlatform(QWidget *parent = nullptr) : parent_(parent) {}

  void setParentWindow(QWidget *parent) { parent_ = parent; }
  // The folder the log dialogs open in while no sentence record folder is set: the home.
  void setHomeFolder(std::string folder) { homeFolder_ = std::move(folder); }
  void registerWindow(WindowId id, QWidget *window);
  QWidget *window(WindowId id) const;

  // SourcePrompts
  std::optional<std::string> chooseReplayFile(const std::string &initialFolder) override;
  std::optional<std::string> chooseFolder(const std::string &startFolder) override;
  void browseFiles(const std::string &folder) override;
  void showMessage(std::string_view text) override;
  bool configurationWindowVisible() const override;
  void closeConfigurationWindow() override;
  void showConfigurationWindowModal() override;

  // Platform
  bool askYesNo(std::string_view caption, std::string_view text) override;
  PromptAnswer askYesNoCancel(const std::string &caption, const std::string &question) override;
  void showModal(WindowId window) override;
  void showWindow(WindowId window) override;
  void hideWindow(WindowId window) override;
  bool windowVisible(WindowId window) const override;
  void browseExportFiles(const std::string &folder) override;
  std::string shortDate() const override;
  std::int64_t utcSeconds() const override;
  void quitApplication() override;

  bool quitRequested() const { return quitRequested_; }

  // "Record from logs...": an open-file dialog that takes one or several logs, with the
  // filters of "Read"; nothing when cancelled. UTF-8 paths, in the order they were chosen.
  virtual std::vector<std::string> chooseLogFiles(const std::string &initialFolder);

 protected:
  QWidget *parentWindow() const { return parent_; }
  // The parent of a message box: the window in front.
  QWidget *boxParent() const;

 private:
  static constexpr std::size_t kWindowCount =
      static_cast<std::size_t>(WindowId::RegattaSettings) + 1;

  QString startFolder(const std::string &folder) const;

  QPointer<QWidget> parent_;
  std::string homeFolder_;
  std::array<QPointer<QWidget>, kWindowCount> windows_{};
  bool quitRequested_ = false;
};

// The editor's file dialog OpenDialog1 and the refresh of the diagram's curve lists.
class QtEditorHost : public EditorHost {
 public:
  explicit QtEditorHost(QWidget *parent) : parent_(parent) {}

  std::optional<std::string> chooseImportFile(std::string_view title, std::string_view filter,
                                              std::string_view initialDir) override;
  void refreshCurveLists() override {
    if (refresh_) refresh_();
  }
  void setCurveListRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }

 private:
  QWidget *parent_;
  std::function<void()> refresh_;
};

// The filters of the dialogs that pick or show sentence logs: the program's own "txt" first,
// then the names logs usually have, then every file.
QStringList logFileFilters();

// A picture name as the user typed it, with the extension of the chosen kind ("png", "svg")
// added when it has none.
QString withPictureSuffix(const QString &file, const QString &suffix);

// A dialog filter "pol|*.pol|csv|*.csv" (pairs of a description and a pattern separated by
// vertical bars) in the form Qt's file dialog reads: "pol (*.pol);;csv (*.csv)".
QString qtFileFilter(std::string_view filter);

}  // namespace halvane
