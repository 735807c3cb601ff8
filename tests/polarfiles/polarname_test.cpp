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

}  // namespace
}  // namespace halvane
