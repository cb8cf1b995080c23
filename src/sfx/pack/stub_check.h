#pragma once

// Whether a stub program can carry the part number and the another-part-follows byte at 992 to 994.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvalen::sfx::pack {

enum class StubKind { Windows, Elf, Other };

StubKind stubKind(const std::vector<std::uint8_t>& stub);

// Why the stub cannot be used, or nullopt when it can. A Windows program must have bytes 992 to 994
// in the zero padding after its section table, inside its headers, so writing them leaves the program
// whole; an ELF program has its own data there, so it cannot carry a spanned bundle. Other stubs (plain
// stand-ins, "MZ" without a PE header among them) have those bytes overwritten.
std::optional<std::string> stubProblem(const std::vector<std::uint8_t>& stub, bool spanned);

} // namespace corvalen::sfx::pack
