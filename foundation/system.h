#pragma once
// System helpers: the regional-language check, the operating-system tests,
// the single-instance test, and calling into a library of the program.
//
// On Linux: the regional language is the locale's language (LC_ALL,
// LC_MESSAGES, LANG; "C" and "POSIX" count as English); the Windows 98 / ME
// tests are false; the 64-bit test asks whether a 32-bit build runs on a
// 64-bit kernel; the named mutex is the instance lock file; libraries are
// shared objects loaded only from inside the program folder.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// True when the regional language begins with "Eng"; otherwise the error
// box "System Setting..." and false.
bool SYSCONFIG(ui::Owner owner);
// The regional language's English name ("English", "Turkish", ...).
std::string regionalLanguage();

// The operating system's name as the platform reports it ("Linux 6.1.0").
std::string operatingSystemName();
bool ISWIN98();
bool ISWINME();
bool IS64BITOS();

// True when the named instance lock is held already (by another process or
// by an earlier call in this one) or cannot be taken. The lock, once taken,
// stays until the process ends.
bool ISAPPRUNNING(const std::string& name);

// A shared library of the program. Only files inside the program folder
// (GCPROGDIR, symbolic links resolved) are loaded; anything else gives
// nullptr. A library stays loaded until the process ends.
using LibraryHandle = void*;
LibraryHandle loadProgramLibrary(const paths::Path& file);

// Calls the exported function `int32_t name(int32_t)` of a library loaded by
// loadProgramLibrary and answers its result. 0 on failure, with MESS2 when
// showErrors is set: "No DLL ptr passed in" for a handle that is not such a
// library, "Could not load external DLL" for nullptr, "Could not access
// external function " + name when the library has no such function.
std::int32_t RUNEXTFUNC(LibraryHandle library, const std::string& functionName, std::int32_t argument = 0,
                        bool showErrors = false);

// The bytes of a bitmap that a program library exposes. The library exports
//   extern "C" const unsigned char* tarvo_bitmap(const char* name, std::size_t* size);
// answering the bitmap's file bytes (nullptr when it has none). Nothing
// when the library cannot be loaded (or lies outside the program folder);
// an empty text when it has no such bitmap.
std::optional<std::string> BMPFROMDLL(const paths::Path& libraryFile, const std::string& bitmapName);

}  // namespace tarvo
