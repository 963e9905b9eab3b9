#pragma once
// The bytes the table layer locks in its tables (the locks themselves are
// the file kit's, platform/files/file_io.h). Each lies far beyond any real
// table, so a lock never stops anyone from reading the data itself.
#include <cstdint>

namespace tarvo::dbf::io {

// The byte every open locks: shared opens read-lock it, an exclusive open
// write-locks it, so the two exclude each other.
constexpr std::uint64_t kOpenLockByte = 0x7FFFFFFEull;
// The byte that serialises appends and record writes of shared opens.
constexpr std::uint64_t kWriteLockByte = 0x7FFFFFFDull;

}  // namespace tarvo::dbf::io
