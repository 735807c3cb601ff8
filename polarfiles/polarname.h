// Which polar names may become file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace halvane {

// A polar name is the base name of its files (name + ".pl", name + ".pol"), so it must stay
// inside its folder. Returns a message for an empty name, ".", "..", a name holding '/' or
// '\', or a control character; nothing for a usable name. Every existing polar whose name
// passes this test can be listed, loaded and saved.
std::optional<std::string> polarNameProblem(std::string_view name);

// The longest name, in bytes, that a new polar may have: its export's file name and the
// temporary name of a save must fit the host's limit, with 32 bytes to spare.
std::size_t longestNewPolarName();

// polarNameProblem, and what a name that makes a new polar must also respect: files that the
// host can hold with their temporary names (longestNewPolarName), and none of the device names
// that Windows reserves (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case, alone or
// before an extension), so that a home folder copied to a Windows share keeps every polar.
std::optional<std::string> newPolarNameProblem(std::string_view name);

}  // namespace halvane
