// kesp-map runs where its files are: every file is within reach already.
#include "input_files.h"

namespace kesp::tool {

void bringWithinReach(const std::string&) {}

}  // namespace kesp::tool
