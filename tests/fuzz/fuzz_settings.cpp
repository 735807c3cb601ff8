// Any bytes as the settings files of a config folder, through every read and the writes.
//
// The input is cut into one piece per file: each piece starts with a length byte and takes
// that many of the following bytes (fewer at the end of the input). A length byte of 0xFF
// leaves the file out, so missing files get explored too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "control/settingsstore.h"

namespace {

// A listener that answers each hook by selecting items itself, the way the configuration
// window's rules will.
struct PokingListener : halvane::SettingsListener {
  void applySentenceChoice(halvane::SettingsStore &store) override {
    store.select(halvane::SettingControl::RadioGroup3, store.controls().sentenceChecks[0] ? 1 : -1);
  }
  void checkWindSentences(halvane::SettingsStore &store) override {
    store.select(halvane::SettingControl::RadioGroup2, store.controls().sentenceChecks[1] ? 0 : -1);
  }
};

// A folder of this process's own, made afresh for each input and removed after it.
const std::filesystem::path &home() {
  static const std::filesystem::path folder = [] {
    std::random_device random;
    return std::filesystem::temp_directory_path() /
           ("halvane-fuzz-settings-" + std::to_string(random()) + std::to_string(random()));
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto paths = halvane::buildSettingPaths(home());
  std::error_code ignored;
  std::filesystem::create_directories(paths.configFolder, ignored);
  const std::filesystem::path *files[] = {
      &paths.portName,          &paths.baudRate,          &paths.sentenceEnabled,
      &paths.gpsSentence,       &paths.windData,          &paths.speedSource,
      &paths.onlyIfHigher,      &paths.onlyIfLowCurrent,  &paths.maxBoatSpeedDiff,
      &paths.maxWindSpeedDiff,  &paths.maxWindDirDiff,    &paths.averageSeconds,
      &paths.newValuePercent,   &paths.exportType,        &paths.sendToFolder,
      &paths.speedoCoefficient, &paths.windAngleOffset,   &paths.windSpeedRange,
      &paths.windAngleRange,    &paths.sentenceLogFolder, &paths.boatName,
      &paths.colours,           &paths.regatta,
  };
  std::size_t position = 0;
  for (const auto *file : files) {
    if (position >= size) continue;
    const std::size_t length = data[position++];
    if (length == 0xFF) continue;
    const std::size_t taken = std::min(length, size - position);
    std::ofstream out(*file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(data + position), static_cast<std::streamsize>(taken));
    position += taken;
  }

  halvane::Settings settings;
  halvane::ConfigControls controls;
  halvane::SettingsStore store(paths, settings, controls);
  PokingListener listener;
  store.setListener(&listener);
  store.loadColours();
  halvane::readAtConfigurationCreation(store);
  halvane::readAtMainWindowActivation(store);
  store.lireecartawaspd();
  halvane::baudRateFromText(settings.baudRate);

  // What was read goes back out and is read once more.
  halvane::writeAtConfigurationClose(store);
  store.enregistreecartawaspd();
  store.writeBoatName();
  store.saveColours();
  std::vector<std::string> warnings;
  halvane::readSettingsAtStart(home(), warnings);
  std::filesystem::remove_all(home(), ignored);
  return 0;
}
