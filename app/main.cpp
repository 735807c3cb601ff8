// The windowed program: halvane [--home DIR] [--screenshot FILE] | --version | --help
//
// The home folder holds the settings (DIR/config) and the polars (DIR/polaires); without
// --home it is the folder of the program file. Missing folders are created at start.
// --screenshot saves a picture of the main window two seconds after the start, then ends:
// a check of the layout on a machine without a screen (under xvfb-run). --version and --help
// print their line or text and end before any display is opened.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "control/session.h"
#include "qt/links/qtsourcelink.h"
#include "qt/links/terminationsignals.h"
#include "qt/windows/lespolaires.h"
#include "qt/windows/qtplatform.h"
#include "qt/windows/qtwidgets.h"

namespace {

constexpr const char *kUsage =
    "usage: halvane [--home DIR] [--screenshot FILE]\n"
    "Opens the main window on a home folder: settings in DIR/config, polars in DIR/polaires\n"
    "(missing folders are created). Without --home the home is the folder of the program file.\n"
    "  --home DIR         the home folder\n"
    "  --screenshot FILE  save a picture of the main window two seconds after the start, then\n"
    "                     end (a check of the layout, for instance under xvfb-run)\n"
    "  --version          print the version and end\n"
    "  --help             print this text and end\n";

// --version or --help anywhere on the command line: answered without a display.
int answerWithoutDisplay(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs("halvane " HALVANE_VERSION "\n", stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  return -1;
}

struct Options {
  QString home;
  QString screenshot;
  bool ok = true;
};

Options parseOptions(const QStringList &arguments) {
  Options options;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString &argument = arguments[i];
    if ((argument == "--home" || argument == "--screenshot") && i + 1 < arguments.size()) {
      (argument == "--home" ? options.home : options.screenshot) = arguments[++i];
    } else {
      std::fprintf(stderr,
                   "halvane: unknown argument %s\nusage: halvane [--home DIR] "
                   "[--screenshot FILE]\n",
                   argument.toLocal8Bit().constData());
      options.ok = false;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char **argv) {
  if (const int answered = answerWithoutDisplay(argc, argv); answered >= 0) {
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? answered : 3;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(
      QString::fromUtf8(halvane::kApplicationTitle.data(),
                        static_cast<qsizetype>(halvane::kApplicationTitle.size())));
  const Options options = parseOptions(QApplication::arguments());
  if (!options.ok) return 2;
  // Without --home: the folder of the program file, as a program unpacked anywhere keeps its
  // settings beside it; an installed program, whose folder the user cannot write (/usr/bin),
  // keeps them in the user's data folder (~/.local/share/halvane).
  QString home = QDir(options.home).absolutePath();
  if (options.home.isEmpty()) {
    home = QApplication::applicationDirPath();
    if (!QFileInfo(home).isWritable()) {
      home = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
  }

  using namespace halvane;
  QtSourceLink port;
  QtPlatform platform;
  Session session(std::filesystem::path(home.toStdString()), port, platform);

  ProgramWindows windows(session, port, platform);
  windows.start();
  session.markHomeInUse();
  Tpolairedubateau &mainWindow = windows.mainWindow;
  mainWindow.show();
  // Without a window manager (a bare X server) the window is never activated by the system;
  // the first activation, which chooses the mode or asks for the boat name, runs regardless.
  QTimer::singleShot(0, &mainWindow, [&] {
    if (windows.presenter.activationCount == 0) mainWindow.activated();
  });

  // SIGTERM and SIGINT close the main window as its close button does: the polar and the
  // colours are saved, the port is closed and its lock file released before the end.
  TerminationSignals termination([&mainWindow](int) { mainWindow.close(); });

  if (!options.screenshot.isEmpty()) {
    QTimer::singleShot(2000, &mainWindow, [&] {
      const bool saved = savePngFile(mainWindow.grab().toImage(), options.screenshot);
      std::fprintf(stderr, "halvane: screenshot %s %s\n",
                   options.screenshot.toLocal8Bit().constData(),
                   saved ? "saved" : "could not be saved");
      QApplication::quit();
    });
  }
  return QApplication::exec();
}
