// "Fill holes in exports" of the configuration window, as a real check box on the offscreen
// platform: off by default, on it fills every export of a save, and it is kept at the close.
#include <QCheckBox>
#include <QLabel>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "gui/support/windows.h"
#include "polarfiles/exports.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

TEST(FillExportsBox, FillsTheExportsOfTheNextSaveAndIsKept) {
  TemporaryFolder home;
  writeAriaHome(home.path());
  Windows windows(home.path());
  windows.start();
  windows.mainWindow.activated();
  windows.platform.messages.clear();

  Tconfport &configuration = windows.windows.configuration;
  configuration.show();
  auto *box = configuration.findChild<QCheckBox *>("fillExports");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text().toStdString(), "Fill holes in exports");
  EXPECT_FALSE(box->isChecked());

  // A sparse polar: 6 knots at 40 and 52 degrees; the hole at 44 and 48 is filled.
  PolarTable &table = windows.session.table();
  table.setCellText(3, 5, "5");
  table.setCellText(3, 8, "6.2");
  windows.session.polars().polarName = "Aria";
  const std::filesystem::path exported = home.path() / "polaires/ocpn/Aria.pol";
  ASSERT_TRUE(windows.session.saveCurrentPolar().ok());
  EXPECT_EQ(readFile(exported), bluewaterOpenCpnText(table));

  box->click();
  ASSERT_TRUE(windows.session.saveCurrentPolar().ok());
  EXPECT_EQ(readFile(exported), bluewaterOpenCpnText(filledForRouting(table)));
  EXPECT_NE(readFile(exported).find(" 44 5.4 48 5.8 52 6.2 "), std::string::npos);
  EXPECT_EQ(windows.session.table().cellText(3, 6), "");  // the polar itself keeps its hole

  configuration.accept();
  EXPECT_EQ(readFile(home.path() / "config/confremplir"), "\1");
}

TEST(CompleteExportsBox, CompletesTheExportsFromTheBaseAndIsKept) {
  TemporaryFolder home;
  writeFile(home.path() / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  writeFile(home.path() / "config/confnom.nom", "Aria\r\n");
  // The base, as "Base polar..." keeps it: 5 knots everywhere.
  std::string base;
  for (int i = 0; i < 720; ++i) base += "5\r\n";
  writeFile(home.path() / "config/confbase.pl", base);
  Windows windows(home.path());
  windows.start();
  windows.mainWindow.activated();

  Tconfport &configuration = windows.windows.configuration;
  configuration.show();
  auto *box = configuration.findChild<QCheckBox *>("completeExports");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text().toStdString(), "Complete exports from the base polar");
  EXPECT_FALSE(box->isChecked());
  auto *label = configuration.findChild<QLabel *>("baseLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), "Base polar: 720 cells");

  PolarTable &table = windows.session.table();
  table.setCellText(3, 8, "5.5");  // 10 % above the base
  windows.session.polars().polarName = "Aria";
  const std::filesystem::path exported = home.path() / "polaires/ocpn/Aria.pol";
  box->click();
  ASSERT_TRUE(windows.session.saveCurrentPolar().ok());
  EXPECT_NE(readFile(exported).find("\n\r\r\n36 24 5.5 28 5.5 "), std::string::npos);
  EXPECT_EQ(windows.session.table().cellText(3, 9), "");  // the polar itself keeps its holes

  configuration.accept();
  EXPECT_EQ(readFile(home.path() / "config/confcompleter"), "\1");
}

}  // namespace
}  // namespace halvane
