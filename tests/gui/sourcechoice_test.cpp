// The configuration window's source choice through its real widgets, offscreen: a TCP source
// chosen, stored, used at once and read back by the next start; a wrong port refused.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "gui/support/eventloop.h"
#include "gui/support/windows.h"
#include "links/testserver.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

class SourceChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeAriaHome(home.path());
    ASSERT_TRUE(server.listen());
  }

  TemporaryFolder home;
  TestServer server;
};

TEST_F(SourceChoiceTest, ATcpSourceIsChosenStoredUsedAndReadBack) {
  {
    Windows windows(home.path());
    windows.start();
    windows.mainWindow.activated();
    Tconfport &config = windows.windows.configuration;
    config.show();
    auto *kind = child<QComboBox>(config, "sourceKind");
    auto *host = child<QLineEdit>(config, "sourceHost");
    auto *port = child<QLineEdit>(config, "sourcePort");
    auto *serialPort = child<QComboBox>(config, "ComComboBox1");
    ASSERT_EQ(kind->count(), 4);
    EXPECT_EQ(kind->itemText(0).toStdString(), "Serial port");
    EXPECT_EQ(kind->currentIndex(), 0);
    EXPECT_FALSE(host->isVisible());
    EXPECT_TRUE(serialPort->isVisible());

    kind->setCurrentIndex(1);  // "TCP"
    EXPECT_TRUE(host->isVisible());
    EXPECT_TRUE(port->isVisible());
    EXPECT_FALSE(serialPort->isVisible());
    host->setText("127.0.0.1");
    port->setText(QString::number(server.port()));
    config.accept();

    EXPECT_EQ(readFile(home.path() / "config/confsource"), server.url() + "\r\n");
    EXPECT_EQ(child<QLabel>(windows.mainWindow, "Label23")->text().toStdString(), server.url());
    ASSERT_TRUE(processEventsUntil([&] {
      return server.hasClient() && windows.presenter.view().Label23Colour == 0x00FF00;
    })) << "the source chosen was not used";

    // A port that is no port: said beside the fields as it is typed, and the window stays
    // open with what was typed until the port is right; the stored source stays meanwhile.
    config.show();
    port->setText("0");
    auto *problem = child<QLabel>(config, "sourceProblem");
    EXPECT_TRUE(problem->isVisible());
    EXPECT_EQ(problem->text().toStdString(), "port '0' is not a number from 1 to 65535");
    const std::size_t messages = windows.platform.messages.size();
    config.accept();
    EXPECT_TRUE(config.isVisible());
    EXPECT_EQ(windows.platform.messages.size(), messages);  // no box: the line beside says it
    EXPECT_EQ(port->text().toStdString(), "0");
    EXPECT_EQ(host->text().toStdString(), "127.0.0.1");
    EXPECT_EQ(readFile(home.path() / "config/confsource"), server.url() + "\r\n");
    host->clear();
    EXPECT_NE(problem->text().toStdString().find("host"), std::string::npos);
    host->setText("127.0.0.1");
    port->setText(QString::number(server.port()));
    EXPECT_FALSE(problem->isVisible());
    config.accept();
    EXPECT_FALSE(config.isVisible());

    // "Activate" cleared, then the network source chosen again: choosing it means using it.
    config.show();
    auto *activate = child<QCheckBox>(config, "CheckBox3");
    activate->setChecked(false);
    kind->setCurrentIndex(0);
    config.accept();
    ASSERT_TRUE(processEventsUntil([&] { return !windows.port.isOpen(); }));
    config.show();
    kind->setCurrentIndex(1);
    host->setText("127.0.0.1");
    port->setText(QString::number(server.port()));
    config.accept();
    EXPECT_TRUE(activate->isChecked());
    ASSERT_TRUE(processEventsUntil([&] { return windows.port.isOpen(); }))
        << "the network source chosen was not activated";
    windows.mainWindow.close();
  }

  // The next start shows the choice again.
  Windows windows(home.path());
  windows.start();
  windows.mainWindow.activated();
  Tconfport &config = windows.windows.configuration;
  EXPECT_EQ(child<QComboBox>(config, "sourceKind")->currentText().toStdString(), "TCP");
  EXPECT_EQ(child<QLineEdit>(config, "sourceHost")->text().toStdString(), "127.0.0.1");
  EXPECT_EQ(child<QLineEdit>(config, "sourcePort")->text().toStdString(),
            std::to_string(server.port()));
  EXPECT_EQ(child<QLabel>(windows.mainWindow, "Label23")->text().toStdString(), server.url());
}

// The status line beside the switch through a TCP source's life: connected with its
// sentences, lost with the wait before the next try, connected again; the recording switch
// the user turned off stays off through it all.
TEST_F(SourceChoiceTest, TheStatusLineFollowsTheLinkAndTheSwitchStaysAsTheUserLeftIt) {
  writeFile(home.path() / "config/confsource", server.url() + "\r\n");
  Windows windows(home.path());
  windows.start();
  windows.mainWindow.show();
  windows.mainWindow.activated();
  auto *status = child<QLabel>(windows.mainWindow, "sourceStatusLabel");
  const auto statusText = [&] { return status->text().toStdString(); };
  ASSERT_TRUE(processEventsUntil([&] { return server.hasClient() && windows.port.isOpen(); }));
  ASSERT_TRUE(processEventsUntil([&] {
    return statusText().find("connected (") != std::string::npos;
  })) << statusText();

  // The user turns recording off.
  auto *button = child<QPushButton>(windows.mainWindow, "enronof");
  if (windows.session.recordingOn) button->click();
  ASSERT_FALSE(windows.session.recordingOn);
  const std::string caption = button->text().toStdString();

  server.send("$IIVHW,,,,,5.5,N,,*7A\r\n");
  ASSERT_TRUE(processEventsUntil([&] { return windows.session.sources().packetsReceived() > 0; }));

  server.stop();
  ASSERT_TRUE(processEventsUntil([&] { return statusText().find("lost") != std::string::npos; }))
      << statusText();
  EXPECT_NE(statusText().find("retrying in"), std::string::npos) << statusText();
  EXPECT_FALSE(child<QLabel>(windows.mainWindow, "vmoy")->isEnabled());  // greyed

  ASSERT_TRUE(server.listen(server.port()));
  ASSERT_TRUE(
      processEventsUntil([&] { return statusText().find("connected") != std::string::npos; },
                         std::chrono::seconds(10)))
      << statusText();
  EXPECT_FALSE(windows.session.recordingOn);
  EXPECT_EQ(button->text().toStdString(), caption);
  windows.mainWindow.close();
}

}  // namespace
}  // namespace halvane
