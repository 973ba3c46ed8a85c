#pragma once
// How the editor names the object and where its help file is. The help file's name is
// relative to the folder the host installs extensions in, as GetHelpFileName gives it; the
// build puts the file at the same path under dist/ (with '/' for '\'), so the two cannot part.
namespace kesp {

constexpr char kObjectName[] = "Kesp";
constexpr char kHelpFileName[] = "Help\\Kesp.chm";

}  // namespace kesp
