// Where the polars of a home are, and which one is current.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {

// The polar folder and the current polar of a session.
struct PolarStore {
  std::filesystem::path polarFolder;   // <home>/polaires
  std::string polarName;               // the current polar; empty until one is chosen
  std::vector<std::string> polarList;  // the names of the .pl files, no extension
};

// The file of a polar: <polarFolder>/<name>.pl.
std::filesystem::path polarFilePath(const PolarStore &store, std::string_view name);

}  // namespace halvane
