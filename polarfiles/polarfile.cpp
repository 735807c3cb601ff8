#include "polarfiles/polarfile.h"

#include <algorithm>
#include <array>
#include <optional>

#include "files/atomicfile.h"
#include "files/filelock.h"
#include "files/readfile.h"
#include "nmea/GPS.h"
#include "nmea/calchaine.h"
#include "nmea/windows1252.h"
#include "polarfiles/completion.h"
#include "polarfiles/evidencefile.h"
#include "polarfiles/exports.h"
#include "polarfiles/polarname.h"

namespace halvane {

namespace {

constexpr std::string_view kPolarExtension = ".pl";
constexpr std::string_view kExportExtension = ".pol";

// The sea-state suffixes in the order a new boat's polars are created.
constexpr std::array<std::string_view, 4> kBoatPolarSuffixes = {" roughest sea", " rough sea",
                                                                " quiet sea", ""};

// Feeds .pl bytes, in pieces, into the cells in file order. A CR that ends one piece and an
// LF that starts the next are one line end. Past the 720th line it only looks for text, so
// that a file too long to be a polar is told apart from one that ends in blank lines.
class PolarLineReader {
 public:
  explicit PolarLineReader(PolarTable &table) : table_(table) {}

  bool full() const { return cell_ >= kPolarCells; }
  // True once the bytes are known not to be a polar file: nothing more needs reading.
  bool refused() const { return binary_ || lineBeyond_ != 0; }

  void feed(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) binary_ = true;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char ch = bytes[i];
      if (afterCr_ && ch == '\n') {  // the LF of a CR LF
        afterCr_ = false;
        continue;
      }
      afterCr_ = false;
      if (ch == '\r' || ch == '\n') {
        afterCr_ = ch == '\r';
        if (full()) {
          ++lineAfter_;
        } else {
          endLine();
        }
      } else if (full()) {
        lineBeyond_ = static_cast<std::size_t>(kPolarCells) + 1 + lineAfter_;
        return;
      } else {
        line_ += ch;
        pending_ = true;
      }
    }
  }

  // A last line without a line end still counts; the cells not reached become empty.
  void finish() {
    if (pending_ && !full()) endLine();
    while (!full()) {
      setCell(std::string());
    }
  }

  // Why the bytes fed are not a polar file, or nothing (once finish() has run).
  std::optional<std::string> problem() const {
    if (binary_) return std::string("not a polar file: it holds binary data");
    if (lineBeyond_ != 0) {
      return "not a polar file: line " + std::to_string(lineBeyond_) + " is beyond the " +
             std::to_string(kPolarCells) + " cells";
    }
    if (anyText_ && !anyNumber_) {
      return std::string("not a polar file: none of its lines holds a boat speed");
    }
    return std::nullopt;
  }

 private:
  void endLine() {
    setCell(windows1252ToUtf8(line_));
    line_.clear();
    pending_ = false;
  }

  void setCell(std::string text) {
    anyText_ = anyText_ || !text.empty();
    anyNumber_ = anyNumber_ || cellHoldsNumber(text);
    table_.setCellText(cell_ / kPolarRows + 1, cell_ % kPolarRows + 1, std::move(text));
    ++cell_;
  }

  PolarTable &table_;
  int cell_ = 0;  // the next cell, in file order
  std::string line_;
  bool pending_ = false;  // line_ holds the start of a line without its end yet
  bool afterCr_ = false;
  std::size_t lineAfter_ = 0;   // line ends read after the 720th line
  std::size_t lineBeyond_ = 0;  // the first line after the 720th that holds text
  bool binary_ = false;
  bool anyText_ = false;
  bool anyNumber_ = false;
};

}  // namespace

std::filesystem::path polarFolderFor(const std::filesystem::path &home) {
  return home / "polaires";
}

PolarStore makePolarStore(const std::filesystem::path &home) {
  PolarStore store;
  store.polarFolder = polarFolderFor(home);
  return store;
}

std::optional<FileProblem> ensureHomeFolders(const std::filesystem::path &home) {
  const std::filesystem::path polars = polarFolderFor(home);
  const std::array<std::filesystem::path, 5> folders = {
      home / "config", polars, polars / exportFolderFor(0), polars / exportFolderFor(1),
      polars / exportFolderFor(2)};
  for (const auto &folder : folders) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return FileProblem{folder, error.message()};
    if (!std::filesystem::is_directory(folder, error)) return FileProblem{folder, "not a folder"};
  }
  return std::nullopt;
}

std::filesystem::path exportFilePath(const PolarStore &store, std::string_view name,
                                     std::uint8_t exportType) {
  return store.polarFolder / exportFolderFor(exportType) /
         (std::string(name) + std::string(kExportExtension));
}

std::string encodePolarText(const PolarTable &table) {
  std::string text;
  text.reserve(kPolarCells * 6);
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      // A line end inside a cell would shift every later cell when the file is read back:
      // such characters are left out, so the file always keeps its 720 lines.
      for (const char ch : utf8ToWindows1252(table.cellText(c, r))) {
        if (ch != '\r' && ch != '\n') text += ch;
      }
      text += "\r\n";
    }
  }
  return text;
}

void decodePolarText(std::string_view bytes, PolarTable &table) {
  PolarLineReader reader(table);
  reader.feed(bytes);
  reader.finish();
}

std::optional<std::string> polarTextProblem(std::string_view bytes) {
  PolarTable scratch;
  PolarLineReader reader(scratch);
  reader.feed(bytes);
  reader.finish();
  return reader.problem();
}

bool cellHoldsNumber(std::string_view text) {
  if (text.empty() || !isNumericText(text)) return false;
  if (textToReal(text) != 0) return true;
  // Zero written out ("0", "0.0", "00."): digits are all zeros, one point at most, no sign.
  return text.find_first_not_of("0.") == std::string_view::npos &&
         text.find('0') != std::string_view::npos && text.find('.') == text.rfind('.');
}

ReadResult readPolarFile(const std::filesystem::path &path, PolarTable &table) {
  ReadResult result;
  // Opened without waiting: a FIFO or a device could never end, or end anywhere, and is not
  // read at all.
  ReadableFile file(path);
  if (!file.isOpen()) {
    if (!file.missing()) {
      const FileProblem &problem = *file.problem();
      if (problem.kind != FileProblemKind::refused) {
        result.problem = problem;
      } else if (problem.reason == kFolderInputReason) {
        result.problem =
            FileProblem{path, "is a folder, not a polar file", FileProblemKind::refused};
      } else {
        result.problem = FileProblem{path, "not a polar file: it is not a regular file",
                                     FileProblemKind::refused};
      }
    }
    table.refreshMirror();
    return result;
  }
  // Read into a copy so that a read failing half-way leaves the table as it was.
  PolarTable loaded = table;
  PolarLineReader reader(loaded);
  std::array<char, 4096> buffer{};
  std::size_t total = 0;
  bool tooLarge = false;
  while (!reader.refused()) {
    const std::size_t count = file.read(buffer.data(), buffer.size());
    if (count == 0) break;
    total += count;
    if (total > kLargestPolarFile) {
      // Far more than 720 lines of speeds: read no further, whatever the size of the file.
      tooLarge = true;
      break;
    }
    reader.feed(std::string_view(buffer.data(), count));
  }
  if (file.problem()) {
    result.problem = file.problem();
    table.refreshMirror();
    return result;
  }
  reader.finish();
  std::optional<std::string> problem = reader.problem();
  if (tooLarge) {
    problem = "not a polar file: it is larger than the " +
              std::to_string(kLargestPolarFile / (1024 * 1024)) + " MiB a polar can hold";
  }
  if (problem) {
    // Not a polar: nothing of it reaches the table, and no save may replace it.
    result.problem = FileProblem{path, std::move(*problem), FileProblemKind::refused};
    table.refreshMirror();
    return result;
  }
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) table.setCellText(c, r, loaded.cellText(c, r));
  }
  table.setBase(path.native());
  result.read = true;
  table.refreshMirror();
  return result;
}

ReadResult lire1(const PolarStore &store, PolarTable &table) {
  if (store.polarName.empty()) {
    table.refreshMirror();
    return {};
  }
  if (auto problem = polarNameProblem(store.polarName)) {
    table.refreshMirror();
    return ReadResult{false, FileProblem{store.polarFolder, *problem, FileProblemKind::refused}};
  }
  return readPolarFile(polarFilePath(store, store.polarName), table);
}

ReadResult loadPolarToRecord(const PolarStore &store, PolarTable &table) {
  if (auto problem = polarNameProblem(store.polarName)) {
    return ReadResult{false, FileProblem{polarFilePath(store, store.polarName), *problem,
                                         FileProblemKind::refused}};
  }
  const std::filesystem::path path = polarFilePath(store, store.polarName);
  PolarTable loaded;
  ReadResult read = readPolarFile(path, loaded);
  if (!read.read && !read.problem) {
    // A new polar: its name must make files that every host can hold.
    if (auto problem = newPolarNameProblem(store.polarName)) {
      read.problem = FileProblem{path, *problem, FileProblemKind::refused};
    }
  }
  if (!read.problem) table = std::move(loaded);
  return read;
}

std::filesystem::path copyFolderFor(const PolarStore &store, const Settings &settings) {
  return copyFolderFor(store.polarFolder.parent_path(), settings.sendToFolder);
}

std::filesystem::path copyFolderFor(const std::filesystem::path &homeFolder,
                                    std::string_view folderText) {
  if (folderText.empty()) return {};
  const std::filesystem::path folder = pathFromUtf8(folderText);
  // A relative folder belongs to the home folder, whatever the current folder is.
  return folder.is_absolute() ? folder : homeFolder / folder;
}

std::optional<FileProblem> saveTargetProblem(const PolarStore &store, const Settings &settings,
                                             std::span<const std::filesystem::path> inputs) {
  std::vector<std::filesystem::path> targets = {
      polarFilePath(store, store.polarName),
      exportFilePath(store, store.polarName, settings.exportType)};
  const std::filesystem::path copies = copyFolderFor(store, settings);
  if (!copies.empty())
    targets.push_back(copies / (store.polarName + std::string(kExportExtension)));
  for (const auto &target : targets) {
    auto problem = writeTargetProblem(target, inputs);
    if (problem && problem->kind == FileProblemKind::refused) return problem;
  }
  return std::nullopt;
}

std::optional<std::string> polarSaveNameProblem(const PolarStore &store, std::string_view name) {
  if (auto problem = polarNameProblem(name)) return problem;
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(polarFilePath(store, name), error))) {
    return std::nullopt;
  }
  return newPolarNameProblem(name);  // a new polar
}

std::string mergedCellText(const std::string &mine, const std::string &theirs,
                           const std::string &base, bool deliberate, bool onlyIfHigher) {
  if (deliberate || theirs == base || mine == theirs) return mine;
  if (mine == base) return theirs;
  // Both recorded the cell: the recording rule chooses, as if the two had been recorded one
  // after the other, this program's last.
  if (onlyIfHigher && textToReal(theirs) > textToReal(mine)) return theirs;
  return mine;
}

std::size_t mergeWithFile(PolarTable &table, const PolarTable &onDisk, const std::string &file,
                          const Settings &settings) {
  static const PolarTable::CellTexts kEmptyBase{};
  const PolarTable::CellTexts *base = table.baseOf(file);
  if (base == nullptr) base = &kEmptyBase;
  std::size_t taken = 0;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      const std::size_t i = static_cast<std::size_t>((c - 1) * kPolarRows + (r - 1));
      const std::string &mine = table.cellText(c, r);
      std::string merged = mergedCellText(mine, onDisk.cellText(c, r), (*base)[i],
                                          table.deliberate(c, r), settings.onlyIfHigher != 0);
      if (merged != mine) {
        table.setCellText(c, r, std::move(merged));
        ++taken;
      }
    }
  }
  if (taken > 0) table.refreshMirror();
  return taken;
}

SaveResult enregistrer1(const PolarStore &store, PolarTable &table, const Settings &settings,
                        std::span<const std::filesystem::path> inputs) {
  SaveResult result;
  if (store.polarName.empty()) return result;
  const std::filesystem::path polarPath = polarFilePath(store, store.polarName);
  if (auto problem = polarSaveNameProblem(store, store.polarName)) {
    result.failures.push_back(FileProblem{store.polarFolder, *problem, FileProblemKind::refused});
    return result;
  }
  // Read, merge and write as one step for every program that saves into the folder.
  const FolderLock lock(store.polarFolder);
  PolarTable merged = table;
  {
    // A file of the polar's name that is no polar (a file put there by mistake, a log, a
    // table) is never replaced by a save: nothing is written at all.
    PolarTable existing;
    const ReadResult read = readPolarFile(polarPath, existing);
    if (read.problem && read.problem->kind == FileProblemKind::refused) {
      result.failures.push_back(
          FileProblem{polarPath, read.problem->reason + "; it is kept", FileProblemKind::refused});
      return result;
    }
    // What another program wrote into the file since this one read it stays.
    if (read.read) mergeWithFile(merged, existing, polarPath.native(), settings);
  }
  // Each file on its own: a polar that cannot be saved still gets its export, an export
  // that cannot be written still gets its copy. All are written before any is committed, so
  // that the disk takes their bytes together; the .pl is committed first.
  AtomicFileWriter polarFile(polarPath, inputs);
  polarFile.write(encodePolarText(merged));
  // The .pl keeps what was recorded; only the export may be filled for routing. A completion
  // from the base takes its ratios from the points behind the cells when they are kept; a
  // points file that cannot be read leaves it to the cells' values.
  PolarEvidence points;
  if (settings.completeExports == 1 && !settings.baseCells.empty()) {
    if (points.open(evidenceFilePath(store, store.polarName))) points.close();
  }
  const std::string exported = exportTextFor(merged, settings, &points.cells());
  AtomicFileWriter exportFile(exportFilePath(store, store.polarName, settings.exportType), inputs);
  exportFile.write(exported);
  std::vector<AtomicFileWriter *> writers = {&polarFile, &exportFile};
  std::optional<AtomicFileWriter> copyFile;
  if (const std::filesystem::path copies = copyFolderFor(store, settings); !copies.empty()) {
    copyFile.emplace(copies / (store.polarName + std::string(kExportExtension)), inputs);
    copyFile->write(exported);
    writers.push_back(&*copyFile);
  }
  auto problems = AtomicFileWriter::commitTogether(writers);
  const bool polarWritten = !problems[0];
  for (std::size_t i = 0; i < problems.size(); ++i) {
    if (problems[i]) {
      result.failures.push_back(std::move(*problems[i]));
    } else {
      result.written.push_back(writers[i]->path());
    }
  }
  if (polarWritten) {
    // The table now holds what its file holds.
    merged.setBase(polarPath.native());
    table = std::move(merged);
  }
  return result;
}

std::optional<FileProblem> listPolars(PolarStore &store) {
  store.polarList.clear();
  std::error_code error;
  std::filesystem::directory_iterator entries(store.polarFolder, error);
  if (error) {
    if (error == std::errc::no_such_file_or_directory) return std::nullopt;
    return FileProblem{store.polarFolder, error.message()};
  }
  for (const auto &entry : entries) {
    std::error_code typeError;
    if (!entry.is_regular_file(typeError)) continue;
    std::string name = entry.path().filename().string();
    if (name.size() <= kPolarExtension.size() || !name.ends_with(kPolarExtension)) continue;
    name.resize(name.size() - kPolarExtension.size());  // only the final ".pl" goes
    if (polarNameProblem(name)) continue;
    store.polarList.push_back(std::move(name));
  }
  // A folder listing has no reliable order: byte order keeps the list the same on every run.
  std::sort(store.polarList.begin(), store.polarList.end());
  return std::nullopt;
}

std::size_t montepol(std::vector<std::string> &polarList, std::size_t selected) {
  if (selected >= polarList.size()) return selected;
  std::rotate(polarList.begin(), polarList.begin() + static_cast<std::ptrdiff_t>(selected),
              polarList.begin() + static_cast<std::ptrdiff_t>(selected) + 1);
  return 0;
}

SaveResult createBoatPolars(PolarStore &store, PolarTable &table, const std::string &boatName,
                            const Settings &settings) {
  SaveResult result;
  if (!boatName.empty()) {
    if (auto problem = polarNameProblem(boatName)) {
      result.failures.push_back(FileProblem{store.polarFolder, *problem});
    } else {
      for (const std::string_view suffix : kBoatPolarSuffixes) {
        store.polarName = boatName + std::string(suffix);
        table.tableau1vide();
        PolarTable existing;
        if (readPolarFile(polarFilePath(store, store.polarName), existing).read) {
          // A recorded polar of the boat's name is worth more than an empty one.
          if (suffix.empty()) table = existing;
          continue;
        }
        SaveResult saved = enregistrer1(store, table, settings);
        setEvidenceAsideOnceSaved(store, store.polarName, saved);
        result.written.insert(result.written.end(), saved.written.begin(), saved.written.end());
        result.failures.insert(result.failures.end(), saved.failures.begin(), saved.failures.end());
      }
    }
  }
  if (auto problem = listPolars(store)) result.failures.push_back(std::move(*problem));
  return result;
}

}  // namespace halvane
