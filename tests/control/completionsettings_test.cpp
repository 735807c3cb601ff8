#include "control/completionsettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "polarfiles/basepolar.h"
#include "polarfiles/completion.h"
#include "polarfiles/tempfolder.h"

namespace halvane {
namespace {

using testing::TempFolder;

void write(const std::filesystem::path &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(CompletionSettings, TheBoxAndTheBaseKeptInTheConfigFolder) {
  TempFolder folder;
  const std::filesystem::path config = folder.path();
  Settings settings;
  EXPECT_TRUE(readCompletionSettings(config, settings).empty());
  EXPECT_EQ(settings.completeExports, 0);  // off without its file
  EXPECT_TRUE(settings.baseCells.empty());

  // A designer's table chosen as the base: put onto the grid, kept as a polar file.
  const std::filesystem::path table = folder.path() / "designer.pol";
  write(table, "TWA\t6\t10\n40\t4.0\t5.0\n90\t6.0\t7.0\n");
  ASSERT_FALSE(chooseBasePolar(config, table, settings));
  ASSERT_EQ(settings.baseCells.size(), static_cast<std::size_t>(kPolarCells));
  settings.completeExports = 1;
  EXPECT_TRUE(writeCompletionSettings(config, settings).empty());

  Settings again;
  EXPECT_TRUE(readCompletionSettings(config, again).empty());
  EXPECT_EQ(again.completeExports, 1);
  EXPECT_EQ(again.baseCells, settings.baseCells);
  const auto base = baseTableOf(again.baseCells);
  ASSERT_TRUE(base);
  EXPECT_EQ(base->cellText(4, 5), "4.5");  // 8 knots, 40 degrees: between the table's 6 and 10

  // A file that is no polar keeps the base as it was; forgetting it removes it.
  write(table, "nothing of a polar here\n");
  EXPECT_TRUE(chooseBasePolar(config, table, again));
  EXPECT_EQ(again.baseCells, settings.baseCells);
  forgetBasePolar(config, again);
  EXPECT_TRUE(again.baseCells.empty());
  Settings last;
  readCompletionSettings(config, last);
  EXPECT_TRUE(last.baseCells.empty());
}

}  // namespace
}  // namespace halvane
