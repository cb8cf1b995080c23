// The C++ library's default handler for an uncaught exception writes the exception's type, demangled,
// to the standard error stream. That links the whole demangler (about 45 KB) into a stub that travels
// inside every bundle, and a windowed program has no standard error anyone reads. This one ends the
// run as the default does, without the message.
#include <cstdlib>

namespace __gnu_cxx { // NOLINT(readability-identifier-naming): replaces the library's own definition

[[noreturn]] void __verbose_terminate_handler() { // NOLINT(readability-identifier-naming)
    std::abort();
}

} // namespace __gnu_cxx
