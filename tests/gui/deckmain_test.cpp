// The deck outputs in the windowed program: started from confdeck, polar % and the target shown
// beside the instrument values, the sentences sent to a TCP client; nothing at all without
// confdeck.
#include <QLabel>
#include <QPushButton>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include "gui/support/eventloop.h"
#include "gui/support/windows.h"
#include "polarfiles/polarfile.h"
#include "qt/windows/deckcontroller.h"
#include "support/runcli.h"
#include "support/sentences.h"

namespace halvane {
namespace {

using testing::processEventsUntil;
using testing::TemporaryFolder;
using testing::Windows;
using testing::withChecksum;
using testing::writeFile;

// The files must be in place before Windows is built on this home.
void writeHome(const std::filesystem::path &home) {
  // The explicit length 5 keeps the zero byte and the one after it; a plain C string would end at
  // the zero.
  writeFile(home / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  writeFile(home / "config/confnom.nom", "Aria\r\n");
  PolarTable table;
  // Columns step by 2 knots and rows by 4 degrees from 24, so 12 / 2 = column 6 and (52 - 24) / 4
  // + 1 = row 8. It is the only filled cell, so the target can only be this point.
  table.setCellText(6, 8, "6.5");  // 12 kn, 52 deg
  writeFile(home / "polaires/Aria.pl", encodePolarText(table));
}

// Wind and boat speed fall exactly on the filled cell: 6.5 of 6.5 knots gives 100 %, and the VMG
// is 6.5 x cos 52° = 4.00.
const std::string kInstruments =
    withChecksum("IIMWV,052.0,T,12.0,N,A") + "\r\n" + withChecksum("IIVHW,,T,,M,6.5,N,,K") + "\r\n";

TEST(DeckMainWindow, ValuesShownAndSentWhileAnOutputIsSet) {
  TemporaryFolder home;
  writeHome(home.path());
  // Port 0 lets the system pick a free port, so the client below asks the server for the real one.
  writeFile(home.path() / "config/confdeck", "output=tcp://127.0.0.1:0\r\n");
  Windows windows(home.path());
  windows.start();
  windows.mainWindow.activated();
  auto *deck = windows.mainWindow.findChild<DeckController *>();
  ASSERT_NE(deck, nullptr);
  ASSERT_EQ(deck->outputs().outputs().size(), 1u);
  auto *server = dynamic_cast<TcpDeckServer *>(deck->outputs().outputs()[0].get());
  ASSERT_TRUE(server && server->isUp());
  QTcpSocket client;
  std::string received;
  // TCP may deliver the sentences in pieces, so the chunks are gathered before searching.
  QObject::connect(&client, &QTcpSocket::readyRead,
                   [&] { received += client.readAll().toStdString(); });
  client.connectToHost(QHostAddress::LocalHost, server->serverPort());
  // Client and server share this thread's event loop; the connection must be accepted before the
  // tick, or its sentences would have no receiver.
  ASSERT_TRUE(processEventsUntil([&] { return server->clientCount() == 1; }));

  windows.session.linkBytesReceived(kInstruments);
  deck->tick();
  auto *label = windows.mainWindow.findChild<QLabel *>("deckValues");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), "Polar 100 %  Target 52\u00B0 6.50 nds  VMG 4.00 nds");
  EXPECT_FALSE(label->isHidden());
  // Searched for rather than compared whole, since other sentences may surround it.
  EXPECT_TRUE(processEventsUntil([&] {
    return received.find(withChecksum("PSILCD1,6.50,52.00") + "\r\n") != std::string::npos;
  })) << received;

  // The button opens the window of its own.
  windows.mainWindow.findChild<QPushButton *>("deckButton")->click();
  ASSERT_NE(deck->window(), nullptr);
  EXPECT_TRUE(deck->window()->isVisible());
}

// Same home and instruments as above, so the absent confdeck is the only difference.
TEST(DeckMainWindow, NothingWithoutConfdeck) {
  TemporaryFolder home;
  writeHome(home.path());
  Windows windows(home.path());
  windows.start();
  windows.mainWindow.activated();
  auto *deck = windows.mainWindow.findChild<DeckController *>();
  ASSERT_NE(deck, nullptr);
  EXPECT_TRUE(deck->outputs().outputs().empty());
  windows.session.linkBytesReceived(kInstruments);
  deck->tick();
  EXPECT_TRUE(windows.mainWindow.findChild<QLabel *>("deckValues")->isHidden());
  // Running without the file must not create it either.
  EXPECT_FALSE(std::filesystem::exists(home.path() / "config/confdeck"));
}

}  // namespace
}  // namespace halvane
