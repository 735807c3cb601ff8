// The outputs' settings file of the config folder, confdeck (Windows-1252 text, CR LF; the
// lines of performance/decksettings.h), and the Signal K access file confsignalk, which holds
// the client identity this program asked a server with and the tokens the servers granted.
//
// Like the other settings: a missing file keeps the values in use and a write that cannot
// create its file does nothing. Lines that cannot be used are left out, and the result then
// carries one warning naming what was left out, for a message naming the file.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "control/settingsfiles.h"
#include "performance/deckstation.h"

namespace halvane {

std::filesystem::path deckSettingsPath(const std::filesystem::path &configFolder);

SettingsFileResult readDeckSettings(const std::filesystem::path &configFolder,
                                    DeckSettings &settings);
SettingsFileResult writeDeckSettings(const std::filesystem::path &configFolder,
                                     const DeckSettings &settings);

// What a Signal K client keeps between runs: its identity (asked with once, then reused, so
// that the server's administrator approves one device) and a token per server (HOST:PORT).
struct SignalKAccess {
  std::string clientId;
  std::map<std::string, std::string> tokens;
  bool operator==(const SignalKAccess &) const = default;
};

std::filesystem::path signalKAccessPath(const std::filesystem::path &configFolder);

// Lines "client=ID" and "token HOST:PORT=TOKEN"; anything else is left out with a warning.
SettingsFileResult readSignalKAccess(const std::filesystem::path &configFolder,
                                     SignalKAccess &access);
// Written readable and writable by the user alone (a token lets anyone who holds it write to
// the boat's server).
SettingsFileResult writeSignalKAccess(const std::filesystem::path &configFolder,
                                      const SignalKAccess &access);

}  // namespace halvane
