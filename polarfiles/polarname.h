// Which polar names may become file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace halvane {

// A polar name is the base name of its files (name + ".pl", name + ".pol"), so it must stay
// inside its folder. Returns a message for an empty name, ".", "..", a name holding '/' or
// '\', or a control character; nothing for a usable name.
std::optional<std::string> polarNameProblem(std::string_view name);

}  // namespace halvane
