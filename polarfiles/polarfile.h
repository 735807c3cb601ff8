// The .pl polar files, the list of polars and the four polars of a new boat.
//
// A .pl file is plain Windows-1252 text with no header: 720 lines, column by column (line
// (c - 1) x 40 + r holds column c, row r), each the cell text exactly as held or nothing for
// an empty cell, each followed by CR LF. The position of a line gives its cell.
//
// The program's home folder holds config/ and polaires/; the polars live in polaires/, their
// exports in polaires/ocpn, polaires/maxs or polaires/qtv according to the export type, and
// a copy of each export goes to Settings::sendToFolder when one is set.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/atomicfile.h"
#include "polar/polartable.h"
#include "polarfiles/polarstore.h"
#include "types/fileresult.h"
#include "types/settings.h"

namespace halvane {

// The polar folder of a home folder: <home>/polaires.
std::filesystem::path polarFolderFor(const std::filesystem::path &home);

// A store on <home>/polaires with no current polar and an empty list.
PolarStore makePolarStore(const std::filesystem::path &home);

// Creates the folders the program writes into, when they are missing: <home>/config,
// <home>/polaires and its ocpn, maxs and qtv. Returns the first folder that could not be made.
std::optional<FileProblem> ensureHomeFolders(const std::filesystem::path &home);

// The export of a polar: <polarFolder>/<export folder of the type>/<name>.pol.
std::filesystem::path exportFilePath(const PolarStore &store, std::string_view name,
                                     std::uint8_t exportType);

// The .pl bytes of a table: 720 lines, each ended by CR LF (1440 bytes for an empty table).
// A CR or LF inside a cell text is left out, so that every cell keeps its line.
std::string encodePolarText(const PolarTable &table);

// Puts the lines of .pl bytes into the cell texts in file order. A line ends at CR LF, LF or
// a lone CR (so no cell can hold a line end that would shift every later cell when the file
// is written again); a last line without a line end still counts. Cells past the end of the
// text become empty; lines after the 720th are ignored. Does not touch the mirror.
void decodePolarText(std::string_view bytes, PolarTable &table);

// Why bytes cannot be a .pl file, or nothing when they can be one: a polar file is text with
// no NUL byte, of at most 720 lines (blank lines after them are tolerated, as an editor may
// leave some), and when its lines hold any text at all, one of them at least is a number.
std::optional<std::string> polarTextProblem(std::string_view bytes);

// True when a cell text is a number: the digits, point and sign of a speed, not all of them
// zero unless written as a zero ("0", "0.0").
bool cellHoldsNumber(std::string_view text);

// What a read did.
struct ReadResult {
  bool read = false;                   // the file was found and its lines taken
  std::optional<FileProblem> problem;  // set when the read failed for another reason than
                                       // a missing file or an empty name
};

// Reads a .pl file into the table's cell texts (decodePolarText), then runs refreshMirror
// whether or not a file was read. A missing file leaves the cell texts as they were. A file
// that is not a polar file (polarTextProblem; a folder, a device, a FIFO, more than
// kLargestPolarFile bytes) is refused with a problem of kind refused and leaves the cell texts
// as they were too. The file is opened without waiting and read no further than
// kLargestPolarFile, in bounded memory. A file read becomes the table's base (setBase).
ReadResult readPolarFile(const std::filesystem::path &path, PolarTable &table);

// Reads the current polar's file into the table, then refreshes the mirror. An empty
// polarName reads nothing and keeps the cells; a name that could leave the polar folder is
// refused with a problem and keeps the cells too.
ReadResult lire1(const PolarStore &store, PolarTable &table);

// Loads the current polar of the store into the table before a recording goes into it, with
// the reader of every load (readPolarFile). A missing file is a new polar: the table becomes
// empty, and the name must be one a new polar may take (newPolarNameProblem). A file that is
// there but cannot be read or is not a polar file gives a problem naming it and leaves the
// table as it was: nothing may then be recorded onto it, since the first save would replace
// it.
ReadResult loadPolarToRecord(const PolarStore &store, PolarTable &table);

// The folder of the export copies: settings.sendToFolder, where a relative folder is taken
// from the home folder (the folder that holds the polar folder); empty for no copy.
std::filesystem::path copyFolderFor(const PolarStore &store, const Settings &settings);
// The same for a folder text (UTF-8) and the home folder: what saves write into is what the
// configuration window and the editor's import dialog browse.
std::filesystem::path copyFolderFor(const std::filesystem::path &homeFolder,
                                    std::string_view folderText);

// The first of the files that saving the current polar writes (the .pl, its export, the copy)
// that would be refused (writeTargetProblem: not a file, or one of the inputs), or nothing;
// for a caller that refuses before long work. Folders that are missing are not reported here.
std::optional<FileProblem> saveTargetProblem(const PolarStore &store, const Settings &settings,
                                             std::span<const std::filesystem::path> inputs = {});

// Why a polar could not be saved under `name` in the store's folder: polarNameProblem, and for
// a polar that has no file there yet (nothing at its name, not even a link) newPolarNameProblem
// too; nothing when it can.
std::optional<std::string> polarSaveNameProblem(const PolarStore &store, std::string_view name);

// The most bytes a .pl may hold: 720 lines of speeds take a few KiB.
inline constexpr std::size_t kLargestPolarFile = std::size_t{1} << 20;

// The text a cell takes when a save merges the table with its file: `mine` the table's,
// `theirs` the file's, `base` the file's as this program last read or wrote it. A deliberate
// change wins; a cell only one side changed takes that side's text; a cell both recorded takes
// the higher value when only higher values are recorded, else this program's.
std::string mergedCellText(const std::string &mine, const std::string &theirs,
                           const std::string &base, bool deliberate, bool onlyIfHigher);

// Saves the table as the current polar's .pl, then its export in the dialect of
// settings.exportType, then, when settings.sendToFolder is set, the same export as
// copyFolderFor/<polarName>.pol. Each file is written whole or not at all (writeFileAtomically,
// which never replaces one of the inputs), and a failure of one does not stop the next. An
// empty polarName writes nothing at all, nor does a name that polarSaveNameProblem refuses; a
// file of the polar's name that readPolarFile refuses (no polar file) is never replaced: the
// save then writes nothing and says so.
//
// Other programs may save the same polar meanwhile (the recorder, a replay, the window): the
// save reads the file, merges it into the table cell by cell (mergedCellText, against the
// table's base) and writes the merged table, all under the polar folder's lock. Once the .pl
// is written the table holds the merged cells and takes them as its base.
SaveResult enregistrer1(const PolarStore &store, PolarTable &table, const Settings &settings,
                        std::span<const std::filesystem::path> inputs = {});

// Refills the polar list from the .pl files of the polar folder, sorted by name (byte order),
// each without its final ".pl". A missing folder leaves the list empty without a problem;
// files whose names could not be polar names are left out.
std::optional<FileProblem> listPolars(PolarStore &store);

// Moves the entry at `selected` to the top of the list; the entries above it move down by
// one, in their order. Returns the new index of the moved entry (0), or `selected` unchanged
// when it is outside the list.
std::size_t montepol(std::vector<std::string> &polarList, std::size_t selected);

// Creates the four empty polars of a new boat, in this order: boatName + " roughest sea",
// " rough sea", " quiet sea" and boatName itself (each an empty table and its export, its
// points file set aside), then lists the polars. A polar of one of those names that is already
// there (a boat whose settings were lost, its polars kept) is left as it is, never emptied.
// polarName is left equal to boatName and the table holds its polar: empty for a new boat, the
// cells of the file when it was already there. An empty boat name only lists the polars; a
// boat name that could not be a polar name is refused and only lists the polars.
SaveResult createBoatPolars(PolarStore &store, PolarTable &table, const std::string &boatName,
                            const Settings &settings);

}  // namespace halvane
