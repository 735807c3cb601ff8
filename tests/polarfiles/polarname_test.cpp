/*
 * Checks the two name rules, each of which returns a reason when it refuses and nothing when the
 * name is usable. polarNameProblem keeps a name inside the polar folder, and newPolarNameProblem
 * also refuses device names and names that are too long.
 */
#include "polarfiles/polarname.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvane {
namespace {

TEST(PolarName, RefusesNamesThatLeaveTheFolder) {
  struct Case {
    const char *legend;
    std::string name;
    bool usable;
  };
  // Only separators, control characters and the whole names "", . and .. are refused; dots
  // elsewhere are fine. The NUL case passes its length of 5, because otherwise the string would
  // end at Ar, a usable name.
  const std::vector<Case> cases = {
      {"plain name", "Aria", true},
      {"sea state name", "Aria roughest sea", true},
      {"dots inside", "boat.plus", true},
      {"leading dot", ".hidden", true},
      {"two dots inside", "a..b", true},
      {"accented letters", "B\xC3\xA9r\xC3\xA9nice", true},
      {"empty", "", false},
      {"dot", ".", false},
      {"dot dot", "..", false},
      {"slash", "../Aria", false},
      {"slash alone", "/", false},
      {"backslash", "..\\Aria", false},
      {"absolute path", "/etc/passwd", false},
      {"line feed", "Aria\n", false},
      {"tab", "A\tria", false},
      {"NUL", std::string("Ar\0ia", 5), false},
      {"DEL", "Aria\x7F", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const auto problem = polarNameProblem(c.name);
    EXPECT_EQ(!problem.has_value(), c.usable);
    if (problem) {
      EXPECT_FALSE(problem->empty());
    }
  }
}

TEST(PolarName, ANewPolarNeedsANameEveryHostCanKeep) {
  struct Case {
    const char *legend;
    std::string name;
    bool usable;
  };
  // The part before the dot is compared without its trailing blanks, so "NUL  .x" counts as NUL,
  // while CON boat has no dot and stays usable.
  const std::vector<Case> cases = {
      {"plain name", "Aria", true},
      {"CON", "CON", false},
      {"lower case prn", "prn", false},
      {"Aux with an extension", "Aux.boat", false},
      {"NUL with blanks before the extension", "NUL  .x", false},
      {"COM1", "COM1", false},
      {"lpt9", "lpt9", false},
      {"COM0 is no device", "COM0", true},
      {"COM10 is no device", "COM10", true},
      {"a longer word", "CONSOLE", true},
      {"the device name inside", "My CON", true},
      {"a leading device name before a blank", "CON boat", true},
      {"the longest name", std::string(longestNewPolarName(), 'a'), true},
      {"one byte more", std::string(longestNewPolarName() + 1, 'a'), false},
      {"a name that leaves the folder", "../Aria", false},
  };
  // The two length cases follow whatever longestNewPolarName returns, so only this line notices a
  // change of the limit.
  EXPECT_EQ(longestNewPolarName(), 219u);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const auto problem = newPolarNameProblem(c.name);
    EXPECT_EQ(!problem.has_value(), c.usable) << (problem ? *problem : "");
    // Existing files of these names keep loading.
    if (c.legend != std::string("a name that leaves the folder")) {
      // The stricter rule must not lock out files that exist, so device names and the name of 220
      // bytes still pass here. The path case is left out because both rules refuse it.
      EXPECT_FALSE(polarNameProblem(c.name));
    }
  }
}

}  // namespace
}  // namespace halvane
