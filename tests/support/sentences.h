// Building test sentences with a correct checksum.
#pragma once

#include <string>
#include <string_view>

namespace halvane::testing {

// "$" + body + "*" + the two upper-case hexadecimal checksum digits.
std::string withChecksum(std::string_view body);

}  // namespace halvane::testing
