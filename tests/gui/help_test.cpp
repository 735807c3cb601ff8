// The help window: "Hellp" shows it, not modal, read-only, with the skipper's guide.
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "gui/support/windows.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

// Starts the program on a temporary home, opens the window through the real button and then checks
// the text the widget holds.
TEST(HelpWindowTest, HellpShowsTheGuide) {
  TemporaryFolder home;
  // With no boat name the first activation asks for one and, if none is given, requests the
  // program's end.
  writeFile(home.path() / "config/confnom.nom", "Aria\r\n");
  Windows windows(home.path());
  windows.start();
  windows.mainWindow.activated();

  auto *hellp = windows.mainWindow.findChild<QPushButton *>("BitBtn1");
  ASSERT_NE(hellp, nullptr);
  // click() does nothing on a disabled button, so a disabled one must stop the test here.
  ASSERT_TRUE(hellp->isEnabled());
  Taide &help = windows.windows.help;
  EXPECT_FALSE(help.isVisible());
  hellp->click();
  EXPECT_TRUE(help.isVisible());
  EXPECT_FALSE(help.isModal());
  EXPECT_EQ(help.windowTitle().toStdString(), "Aide de halvane version 4");
  // Pictures are written only when the variable is set; the checks do not depend on them.
  if (const char *folder = std::getenv("HALVANE_SCREENSHOT_DIR")) {
    help.grab().save(QString(folder) + "/help.png");
  }

  auto *memo = help.findChild<QPlainTextEdit *>("Memo1");
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->isReadOnly());
  const std::string guide = memo->toPlainText().toStdString();
  // rfind from position 0 can match only at index 0, so this is a prefix test.
  EXPECT_EQ(guide.rfind("halvane version 4", 0), 0u) << "the version line comes first";
  // The required sections in their order, then the features a skipper looks for.
  std::size_t from = 0;
  for (const char *section :
       {"OS : Windows starting with XP and a resolution screen of 1024x600 min.",
        "To start the first time:", "Conf page -Actions that can be taken:",
        "Main page - Actions that can be taken:"}) {
    SCOPED_TRACE(section);
    // Searching from the previous heading makes one that is present but out of order yield npos.
    const std::size_t at = guide.find(section, from);
    ASSERT_NE(at, std::string::npos);
    from = at;
  }
  for (const char *feature :
       {"Full auto recording", "Auto recording with polar choise",
        "Auto recording with confimation", "Manual Edit", "Recording ON", "Sea state",
        "Edit the current", "Regate mode", ".pol", "confecartawaspd", "halvane-cli replay",
        "halvane-cli simulate", "halvane-cli plot", "halvane-cli import"}) {
    SCOPED_TRACE(feature);
    // EXPECT, unlike the ASSERT above, lets one run report every missing feature.
    EXPECT_NE(guide.find(feature), std::string::npos);
  }
}

}  // namespace
}  // namespace halvane
