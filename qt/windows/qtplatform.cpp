/*
 * Serves the program's requests for windows, questions, file pickers, the date and the end of the
 * run with Qt widgets. Windows sit in an array indexed by WindowId; the show, hide, modal and
 * visibility calls look them up there and take an empty entry as nothing to act on. The pickers
 * turn Qt's selection into UTF-8 strings, with an empty optional or vector when the user cancels.
 * Message boxes all pass through askBox(), with boxParent() choosing the window they stand in
 * front of.
 */
#include "qt/windows/qtplatform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include "qt/windows/qtwidgets.h"

namespace halvane {
namespace {

// The title of every message box: the application's title.
QString boxTitle() { return QCoreApplication::applicationName(); }

// The index into windows_. The array's size is WindowId::RegattaSettings + 1 and the index is not
// range-checked, so that enumerator has to stay the highest.
std::size_t slot(WindowId id) { return static_cast<std::size_t>(id); }

}  // namespace

// Registering an id again replaces its window. The entry is a QPointer: it does not own the
// widget, and turns null by itself when the widget is destroyed.
void QtPlatform::registerWindow(WindowId id, QWidget *window) { windows_[slot(id)] = window; }

// Null for an id not registered yet or whose widget is gone, so callers test the result before
// using it.
QWidget *QtPlatform::window(WindowId id) const { return windows_[slot(id)]; }

QStringList logFileFilters() {
  return {"txt (*.txt)", "NMEA logs (*.txt *.log *.nmea)", "All files (*)"};
}

// Only a name without an extension is completed: "plot" with "png" gives "plot.png", while
// "plot.svg" stays as it is even when the suffix is "png". An empty name stays empty, so a
// cancelled choice does not become ".png".
QString withPictureSuffix(const QString &file, const QString &suffix) {
  if (file.isEmpty() || !QFileInfo(file).suffix().isEmpty()) return file;
  return file + '.' + suffix;
}

QString QtPlatform::startFolder(const std::string &folder) const {
  return qtText(folder.empty() ? homeFolder_ : folder);
}

std::optional<std::string> QtPlatform::chooseReplayFile(const std::string &initialFolder) {
  QFileDialog dialog(parent_, QString(), startFolder(initialFolder));
  dialog.setObjectName("replayDialog");
  dialog.setNameFilters(logFileFilters());
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Added to a typed name that has no extension: "day1" is taken as "day1.txt".
  dialog.setDefaultSuffix("txt");
  // The empty list is tested too, because front() below needs at least one element.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::vector<std::string> QtPlatform::chooseLogFiles(const std::string &initialFolder) {
  QFileDialog dialog(parent_, "Record from logs", startFolder(initialFolder));
  dialog.setObjectName("recordLogsDialog");
  dialog.setNameFilters(logFileFilters());
  dialog.setFileMode(QFileDialog::ExistingFiles);
  std::vector<std::string> files;
  if (dialog.exec() != QDialog::Accepted) return files;
  for (const QString &file : dialog.selectedFiles()) files.push_back(file.toStdString());
  return files;
}

// The parameter hides the member function startFolder(), so an empty folder goes to Qt as it is,
// without the home folder taking its place.
std::optional<std::string> QtPlatform::chooseFolder(const std::string &startFolder) {
  const QString folder = QFileDialog::getExistingDirectory(parent_, QString(), qtText(startFolder));
  // Qt reports a cancelled choice as an empty string.
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

namespace {

// A file dialog on a folder for looking only: whatever is chosen is not used.
void browse(QWidget *parent, const std::string &folder, const char *suffix,
            const QStringList &filters) {
  QFileDialog dialog(parent, QString(), qtText(folder));
  dialog.setObjectName("browseDialog");
  dialog.setNameFilters(filters);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(suffix);
  dialog.exec();
}

}  // namespace

void QtPlatform::browseFiles(const std::string &folder) {
  browse(parent_, folder, "txt", logFileFilters());
}

void QtPlatform::browseExportFiles(const std::string &folder) {
  browse(parent_, folder, "pol", {"pol (*.pol)"});
}

QWidget *QtPlatform::boxParent() const {
  // In front of the window that asks: the modal window open (the editor, the configuration
  // window), else the active one, else the main window.
  if (QWidget *modal = QApplication::activeModalWidget()) return modal;
  if (QWidget *active = QApplication::activeWindow()) return active;
  return parent_;
}

namespace {

// Runs a box to its end and returns the value of the button pressed. Closing it with Escape also
// yields a button: Cancel if there is one, No in a Yes/No box, and Ok when it stands alone.
int askBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, caption, text, buttons, parent);
  box.setDefaultButton(defaultButton);
  // Above the tool windows that stay on top, as every modal window.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  return box.exec();
}

}  // namespace

void QtPlatform::showMessage(std::string_view text) {
  askBox(boxParent(), QMessageBox::Information, boxTitle(), qtText(text), QMessageBox::Ok,
         QMessageBox::Ok);
}

bool QtPlatform::configurationWindowVisible() const {
  return windowVisible(WindowId::Configuration);
}

void QtPlatform::closeConfigurationWindow() {
  if (QWidget *configuration = window(WindowId::Configuration)) configuration->close();
}

void QtPlatform::showConfigurationWindowModal() { showModal(WindowId::Configuration); }

// No is the default button, so Enter and Escape both decline; it takes a deliberate Yes to return
// true.
bool QtPlatform::askYesNo(std::string_view caption, std::string_view text) {
  const auto answer = askBox(boxParent(), QMessageBox::Warning, qtText(caption), qtText(text),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  return answer == QMessageBox::Yes;
}

// Here Enter means Yes, unlike in askYesNo(). Whatever is neither Yes nor No, Escape included,
// comes back as Cancel.
PromptAnswer QtPlatform::askYesNoCancel(const std::string &caption, const std::string &question) {
  const auto answer =
      askBox(boxParent(), QMessageBox::Question, qtText(caption), qtText(question),
             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  if (answer == QMessageBox::Yes) return PromptAnswer::Yes;
  if (answer == QMessageBox::No) return PromptAnswer::No;
  return PromptAnswer::Cancel;
}

void QtPlatform::showModal(WindowId id) {
  QWidget *shown = window(id);
  if (shown == nullptr) return;  // a window of a later version of the program
  if (auto *dialog = qobject_cast<QDialog *>(shown)) {
    // exec() runs its own event loop and returns once the dialog closes, so the caller waits here.
    // A dialog already on screen is left alone, and the call returns at once instead of starting a
    // second loop on it.
    if (!dialog->isVisible()) dialog->exec();
    return;
  }
  // A window that is not a QDialog has no exec(): it is shown and the caller goes on without
  // waiting.
  shown->show();
}

void QtPlatform::showWindow(WindowId id) {
  if (QWidget *shown = window(id)) {
    shown->show();
    // show() does nothing to a window that is already visible, so one hidden behind others needs
    // this to come forward.
    shown->raise();
  }
}

void QtPlatform::hideWindow(WindowId id) {
  if (QWidget *hidden = window(id)) hidden->hide();
}

// A window covered by others still counts as visible; an unregistered or destroyed one does not.
bool QtPlatform::windowVisible(WindowId id) const {
  const QWidget *shown = window(id);
  return shown != nullptr && shown->isVisible();
}

// Today in the computer's own time zone, in the short format of the system's locale, so the text
// differs between machines and is meant for reading.
std::string QtPlatform::shortDate() const {
  return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

std::int64_t QtPlatform::utcSeconds() const { return QDateTime::currentSecsSinceEpoch(); }

void QtPlatform::quitApplication() {
  // Set at once, so quitRequested() already answers true while the queued quit is still waiting.
  quitRequested_ = true;
  // Queued: the first activation may ask before the event loop runs, and the code after the
  // call still has to run.
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                            Qt::QueuedConnection);
}

// Takes the parts two by two. "pol|*.pol|csv" splits into three: the first two make "pol (*.pol)",
// and "csv", left without a pattern, is dropped. A text without a bar gives an empty filter.
QString qtFileFilter(std::string_view filter) {
  const QStringList parts = qtText(filter).split('|');
  QStringList pairs;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // The two-argument arg() fills both places in one pass, so a "%2" inside a description is not
    // replaced by the pattern.
    pairs << QString("%1 (%2)").arg(parts[i], parts[i + 1]);
  }
  return pairs.join(";;");
}

std::optional<std::string> QtEditorHost::chooseImportFile(std::string_view title,
                                                          std::string_view filter,
                                                          std::string_view initialDir) {
  QFileDialog dialog(parent_, qtText(title), qtText(initialDir), qtFileFilter(filter));
  dialog.setObjectName("OpenDialog1");
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace halvane
