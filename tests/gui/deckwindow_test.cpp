// The window "Deck outputs" offscreen: an output added and started, a name refused with its
// message, a serial line too slow for the sentences told, and every change saved in confdeck.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "control/deckfiles.h"
#include "gui/support/eventloop.h"
#include "polarfiles/tempfolder.h"
#include "qt/windows/deckwindow.h"

namespace halvane {
namespace {

TEST(DeckWindow, OutputsAddedStartedAndSaved) {
  testing::TempFolder home;
  std::filesystem::create_directories(home.path() / "config");
  DeckRun run(home.path());
  QtDeckOutputs outputs(home.path() / "config");
  DeckWindow window(run, outputs, [] { return std::vector<std::string>{"Aria", "Designer"}; });
  window.show();
  auto *edit = window.findChild<QLineEdit *>("outputEdit");
  auto *add = window.findChild<QPushButton *>("addButton");
  auto *list = window.findChild<QListWidget *>("outputsList");
  auto *problem = window.findChild<QLabel *>("problemLabel");
  ASSERT_TRUE(edit && add && list && problem);

  edit->setText("tcp://boat:10110");
  add->click();
  EXPECT_EQ(list->count(), 0);
  EXPECT_TRUE(problem->text().contains("is not an IP address")) << problem->text().toStdString();

  edit->setText("tcp://127.0.0.1:0");
  add->click();
  ASSERT_EQ(list->count(), 1);
  EXPECT_TRUE(problem->text().isEmpty());
  ASSERT_EQ(outputs.outputs().size(), 1u);
  EXPECT_TRUE(outputs.outputs()[0]->isUp());
  EXPECT_TRUE(list->item(0)->text().startsWith("tcp://127.0.0.1:0  (listening on 127.0.0.1:"))
      << list->item(0)->text().toStdString();

  // A serial line at 1200 baud cannot carry the custom pages as well every half second.
  edit->setText("/dev/halvane-no-such-port@1200");
  add->click();
  window.findChild<QCheckBox *>("sentencePTAK")->setChecked(true);
  EXPECT_TRUE(problem->text().startsWith("/dev/halvane-no-such-port@1200: the sentences chosen"))
      << problem->text().toStdString();

  DeckSettings saved;
  readDeckSettings(home.path() / "config", saved);
  EXPECT_EQ(saved, run.settings());
  EXPECT_EQ(saved.outputs.size(), 2u);
  EXPECT_TRUE(saved.sentences.has(DeckSentence::Ptak));

  list->setCurrentRow(0);
  window.findChild<QPushButton *>("removeButton")->click();
  readDeckSettings(home.path() / "config", saved);
  ASSERT_EQ(saved.outputs.size(), 1u);
  EXPECT_EQ(saved.outputs[0].kind, OutputKind::Serial);
  EXPECT_EQ(outputs.outputs().size(), 1u);
}

}  // namespace
}  // namespace halvane
