// The deck outputs of the windowed program's run: off without outputs, the outputs window's
// changes saved, the polar followed as it is recorded, and the main window's summary.
#include <gtest/gtest.h>

#include "control/deckfiles.h"
#include "control/deckrun.h"
#include "polarfiles/tempfolder.h"

namespace halvane {
namespace {

TEST(DeckRun, OffWithoutOutputsThenFollowsTheCurrentPolar) {
  testing::TempFolder home;
  std::filesystem::create_directories(home.path() / "config");
  DeckRun run(home.path());
  run.load();
  EXPECT_FALSE(run.active());

  Settings settings;
  settings.sentenceEnabled = {1, 1, 1, 1, 1};
  settings.speedSource = 0;
  InstrumentState instruments;
  decodeSentence("$IIMWV,052.0,T,12.0,N,A*0F", settings, instruments);
  decodeSentence("$IIVHW,,T,,M,6.5,N,,K*78", settings, instruments);
  PolarTable table;
  const PolarStore store = makePolarStore(home.path());
  EXPECT_FALSE(run.second(settings, instruments, 2, store, table, "").values);
  EXPECT_EQ(run.summaryText(), "");

  EXPECT_EQ(run.addOutput("tcp://:10110"), "");
  EXPECT_EQ(run.addOutput("tcp://127.0.0.1:10110"), "tcp://127.0.0.1:10110 is there already");
  EXPECT_NE(run.addOutput("tcp://nowhere"), "");
  EXPECT_EQ(run.addOutput("/dev/ttyUSB1@4800"), "");
  EXPECT_TRUE(run.budgetProblems().empty());
  run.setSentence(DeckSentence::Ptak, true);
  run.setInterval(100);
  EXPECT_EQ(run.settings().intervalMs, 500);
  ASSERT_EQ(run.budgetProblems().size(), 1u);
  EXPECT_EQ(run.budgetProblems()[0].rfind("/dev/ttyUSB1@4800: the sentences chosen", 0), 0u);
  ASSERT_FALSE(run.save().failed());
  DeckSettings saved;
  readDeckSettings(home.path() / "config", saved);
  EXPECT_EQ(saved, run.settings());

  // The empty polar gives no polar speed (the VMG needs none); a recorded cell at once gives one.
  DeckSecond second = run.second(settings, instruments, 4, store, table, "");
  ASSERT_TRUE(second.values);
  EXPECT_FALSE(second.values->polarSpeed || second.values->targetSpeed);
  EXPECT_TRUE(second.values->vmg);
  table.setCellText(6, 8, "6.5");  // 12 kn, 52 deg
  second = run.second(settings, instruments, 6, store, table, "");
  ASSERT_TRUE(second.values && second.values->polarSpeed);
  EXPECT_DOUBLE_EQ(*second.values->polarSpeed, 6.5);
  EXPECT_NE(second.sentences.find("$PSILCD1,6.50,52.00*"), std::string::npos);
  EXPECT_NE(second.signalK.find("performance.polarSpeedRatio\",\"value\":1}"), std::string::npos);
  EXPECT_EQ(run.summaryText(), "Polar 100 %  Target 52\u00B0 6.50 nds  VMG 4.00 nds");
  run.removeOutput(0);
  run.removeOutput(0);
  EXPECT_FALSE(run.active());
}

}  // namespace
}  // namespace halvane
