#pragma once
// The help project that chmcmd compiles: every page (guide and reference), the pictures, the
// contents tree, the index and the project file, written into one folder.
#include <filesystem>
#include <string>
#include <vector>

#include "reference.h"

namespace kesp::docs {

// The project file's name in the output folder.
constexpr char kProjectFile[] = "Kesp.hhp";

struct GuidePage {
    std::string section;  // the contents folder it stands in ("Concepts", "Recipes")
    std::string file;     // its name in the guide folder
    std::string title;    // its first <h1>
    std::string body;     // with its event lines filled in
};

// Reads the guide's contents list and its pages, filling in each [[kind:id|arg|...]] with
// the ACE's event line (or, without arguments, its name) from the reference. Throws with
// the page and the token when one names no ACE or gives the wrong number of arguments.
std::vector<GuidePage> readGuide(const std::filesystem::path& guideDir, const Reference& reference);

// Writes the whole project into out (which must exist); the pictures folder's PNG files go
// to pictures/.
void writeHelpProject(const std::filesystem::path& out, const std::vector<GuidePage>& guide,
                      const std::filesystem::path& picturesDir, const Reference& reference);

}  // namespace kesp::docs
