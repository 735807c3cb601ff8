/*
 * Reads and writes two small text files of the config folder. Each read gets its bytes through
 * readSettingsFile with a size limit, parses the lines into a separate value and assigns the
 * caller's object only at the end, so when no bytes come back that object stays as it was.
 * Unusable lines do not fail a read but are gathered into one warning text. The two writes differ:
 * the access file goes through writePrivateFileAtomically, whose problem is translated here into
 * the common result type.
 */
#include "control/deckfiles.h"

#include <algorithm>

#include "files/atomicfile.h"
#include "performance/decksettings.h"

namespace halvane {

namespace {

constexpr std::size_t kDeckFileLimit = 64 * 1024;

std::string joined(const std::vector<std::string> &warnings) {
  std::string text;
  for (const std::string &warning : warnings) {
    if (!text.empty()) text += "; ";
    text += warning;
  }
  return text;
}

}  // namespace

std::filesystem::path deckSettingsPath(const std::filesystem::path &configFolder) {
  return configFolder / "confdeck";
}

SettingsFileResult readDeckSettings(const std::filesystem::path &configFolder,
                                    DeckSettings &settings) {
  SettingsFileResult result;
  const auto bytes = readSettingsFile(deckSettingsPath(configFolder), kDeckFileLimit, result);
  if (!bytes) return result;
  const DeckSettingsText parsed = parseDeckSettings(textFileLines(*bytes));
  settings = parsed.settings;
  result.warning = joined(parsed.warnings);
  return result;
}

SettingsFileResult writeDeckSettings(const std::filesystem::path &configFolder,
                                     const DeckSettings &settings) {
  return writeSettingsFile(deckSettingsPath(configFolder),
                           textFileBytes(deckSettingsLines(settings)));
}

std::filesystem::path signalKAccessPath(const std::filesystem::path &configFolder) {
  return configFolder / "confsignalk";
}

SettingsFileResult readSignalKAccess(const std::filesystem::path &configFolder,
                                     SignalKAccess &access) {
  SettingsFileResult result;
  const auto bytes = readSettingsFile(signalKAccessPath(configFolder), kDeckFileLimit, result);
  if (!bytes) return result;
  SignalKAccess read;
  std::vector<std::string> warnings;
  std::size_t number = 0;
  for (const std::string &line : textFileLines(*bytes)) {
    // Counted before blank lines are skipped, so the number in a warning matches the line in the
    // file.
    ++number;
    if (line.empty()) continue;
    const auto equals = line.find('=');
    // Only the first '=' splits the line, so a value "ab==" keeps its ending. Without '=' the key
    // is the whole line, and usable rejects it.
    const std::string key = line.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
    const bool printable =
        value.find_first_of(" \t\"\\") == std::string::npos &&
        std::all_of(value.begin(), value.end(), [](char c) {
          return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F;
        });
    const bool usable = equals != std::string::npos && !value.empty() && printable;
    if (usable && key == "client") {
      read.clientId = value;
    } else if (usable && key.rfind("token ", 0) == 0 && key.size() > 6) {
      read.tokens[key.substr(6)] = value;
    } else {
      warnings.push_back("line " + std::to_string(number) + " is not used");
    }
  }
  // Replaces the whole object: tokens held before but absent from the file are dropped.
  access = std::move(read);
  result.warning = joined(warnings);
  return result;
}

SettingsFileResult writeSignalKAccess(const std::filesystem::path &configFolder,
                                      const SignalKAccess &access) {
  std::vector<std::string> lines;
  // An empty identity gets no line, as the reader would warn about "client=".
  if (!access.clientId.empty()) lines.push_back("client=" + access.clientId);
  for (const auto &[server, token] : access.tokens)
    lines.push_back("token " + server + "=" + token);
  const std::filesystem::path path = signalKAccessPath(configFolder);
  SettingsFileResult result;
  result.path = path;
  const auto problem = writePrivateFileAtomically(path, textFileBytes(lines));
  if (!problem) return result;
  result.outcome = problem->kind == FileProblemKind::failed ? SettingsFileResult::Outcome::failed
                                                            : SettingsFileResult::Outcome::skipped;
  result.reason = problem->reason;
  return result;
}

}  // namespace halvane
