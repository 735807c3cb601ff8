#include "app/cli/clicommon.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace halvane::cli {

void printError(std::string_view message) {
  std::fprintf(stderr, "halvane-cli: %.*s\n", static_cast<int>(message.size()), message.data());
}

std::optional<std::string> readWholeFile(const std::filesystem::path &path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

std::optional<std::vector<std::string>> readInputFiles(const std::vector<std::string> &names) {
  std::vector<std::string> contents;
  contents.reserve(names.size());
  for (const auto &name : names) {
    auto text = readWholeFile(name);
    if (!text) {
      printError("cannot read input file '" + name + "'");
      return std::nullopt;
    }
    contents.push_back(std::move(*text));
  }
  return contents;
}

void appendG10(std::string &out, double value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  (void)ec;
  out.append(buffer, end);
}

}  // namespace halvane::cli
