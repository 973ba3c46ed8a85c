// What ends the process when an exception escapes. The runtime's own handler writes the
// exception's demangled type to standard error first, which a library inside a windowed
// host does not have, and brings the whole demangler into the library to do it. This one
// takes its place and ends the process the same way, without the text.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
