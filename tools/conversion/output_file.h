#pragma once
// Outputs are written to a temporary file beside the destination and renamed into place,
// so a failed run leaves no half-written file and never touches what was there before. A
// run ended by a signal (interrupted, terminated, hung up) removes the temporary file too.
#include <functional>
#include <string>
#include <vector>

namespace kesp::tool {

// Calls write(temporaryName), which must create that file, then renames it to `fileName`.
// Throws ToolError (and removes the temporary file) when writing or renaming fails.
void writeOutput(const std::string& fileName, const std::function<bool(const std::string&)>& write);
void writeOutputBytes(const std::string& fileName, const std::string& bytes);

}  // namespace kesp::tool
