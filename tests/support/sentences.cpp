/*
 * Frames a sentence body and appends its checksum.
 */
#include "support/sentences.h"

namespace halvane::testing {

std::string withChecksum(std::string_view body) {
  unsigned sum = 0;
  // Covers the body alone, without $ and *: "AB" gives 0x41 ^ 0x42 = 0x03, so "$AB*03".
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string sentence = "$";
  sentence.append(body);
  sentence.push_back('*');
  sentence.push_back(kHex[(sum >> 4) & 0xF]);
  sentence.push_back(kHex[sum & 0xF]);
  return sentence;
}

}  // namespace halvane::testing
