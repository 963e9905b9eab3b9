/*
 * Backs the system helpers with Linux calls: the regional language comes from the locale variables
 * through QLocale, the system name from uname, and the instance test from the lock file. Each
 * library handle from loadProgramLibrary is recorded in a set guarded by g_libMutex, and
 * RUNEXTFUNC calls only into handles found there. BMPFROMDLL loads through the same check and then
 * looks up one fixed exported name.
 */
#include "foundation/system.h"

#include <dlfcn.h>
#include <sys/utsname.h>

#include <QLocale>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "foundation/messages.h"
#include "platform/files/resolve.h"
#include "platform/lock/instance_lock.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;
namespace {

std::mutex g_libMutex;
// The handles loadProgramLibrary opened. Nothing removes one, so a handle stays recognized for the
// whole process. Read it only under g_libMutex.
std::set<void*>& loadedLibraries() {
    static std::set<void*> libs;
    return libs;
}

bool isLoadedLibrary(void* handle) {
    std::lock_guard<std::mutex> guard(g_libMutex);
    return loadedLibraries().count(handle) != 0;
}

}  // namespace

std::string regionalLanguage() {
    std::string value;
    // The first of these that is set and non-empty wins, in this order. For example,
    // LANG=tr_TR.UTF-8 alone gives "tr_TR.UTF-8".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            value = v;
            break;
        }
    }
    if (value.empty() || value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) return "English";
    // The language code ends at the first '_', '.' or '@'; "tr_TR.UTF-8" gives "tr", which QLocale
    // names "Turkish".
    const std::string code = value.substr(0, value.find_first_of("_.@"));
    const QLocale::Language lang = QLocale(QString::fromStdString(code)).language();
    // A code QLocale does not know comes back as it is, so SYSCONFIG refuses it unless it starts
    // with "Eng".
    if (lang == QLocale::C || lang == QLocale::AnyLanguage) return code;
    return QLocale::languageToString(lang).toStdString();
}

bool SYSCONFIG(ui::Owner owner) {
    if (regionalLanguage().rfind("Eng", 0) == 0) return true;
    ERRMESS(owner, std::string("System Setting..."),
            "To provide a normal image in this program, in the Regional Settings\r"
            "tab of the Control Panel, select English as the language!");
    return false;
}

std::string operatingSystemName() {
    struct utsname u {};
    if (::uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

bool ISWIN98() { return operatingSystemName().rfind("Windows 98", 0) == 0; }

bool ISWINME() { return operatingSystemName().rfind("Windows ME", 0) == 0; }

bool IS64BITOS() {
    // A build with pointers that are not 4 bytes answers false without asking the kernel.
    if (sizeof(void*) != 4) return false;
    struct utsname u {};
    if (::uname(&u) != 0) return false;
    const std::string m = u.machine;
    return m == "x86_64" || m == "aarch64" || m == "ppc64le" || m == "s390x" || m == "riscv64";
}

// Any outcome other than Acquired counts as running, including a lock that could not be taken at
// all.
bool ISAPPRUNNING(const std::string& name) { return lock::acquire(name) != lock::Outcome::Acquired; }

LibraryHandle loadProgramLibrary(const paths::Path& file) {
    const paths::Path prog = paths::folders().GCPROGDIR;
    if (prog.empty() || file.empty()) return nullptr;
    // A path typed the Windows way is found too; a relative one in the
    // program folder.
    paths::Path path = paths::mapDataRoot(file.native());
    if (!path.isAbsolute()) path = paths::join(prog, path.native());
    std::error_code ec;
    const std::optional<paths::Path> found = files::resolved(paths::resolve(path));
    if (!found || !fs::is_regular_file(found->fs(), ec)) return nullptr;
    const fs::path real = found->fs();
    const std::optional<paths::Path> progReal = files::resolved(prog);
    // Both sides are compared with links resolved, so a link inside the program folder that points
    // outside is refused.
    if (!progReal || !files::isInside(*found, *progReal)) return nullptr;
    // RTLD_NOW binds every symbol now, so a library with a missing dependency fails here rather
    // than at a later call.
    void* handle = ::dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    std::lock_guard<std::mutex> guard(g_libMutex);
    loadedLibraries().insert(handle);
    return handle;
}

std::int32_t RUNEXTFUNC(LibraryHandle library, const std::string& functionName, std::int32_t argument,
                        bool showErrors) {
    if (!library) {
        if (showErrors) MESS2("Could not load external DLL");
        return 0;
    }
    if (!isLoadedLibrary(library)) {
        if (showErrors) MESS2("No DLL ptr passed in");
        return 0;
    }
    void* sym = ::dlsym(library, functionName.c_str());
    if (!sym) {
        if (showErrors) MESS2("Could not access external function " + functionName);
        return 0;
    }
    using Function = std::int32_t (*)(std::int32_t);
    Function fn;
    static_assert(sizeof(fn) == sizeof(sym));
    // The object pointer from dlsym becomes a function pointer by copying its bytes; the assert
    // checks the sizes match.
    std::memcpy(&fn, &sym, sizeof fn);
    return fn(argument);
}

std::optional<std::string> BMPFROMDLL(const paths::Path& libraryFile, const std::string& bitmapName) {
    void* library = loadProgramLibrary(libraryFile);
    if (!library) return std::nullopt;
    void* sym = ::dlsym(library, "tarvo_bitmap");
    // A library without the export answers an empty text, like a missing bitmap; nothing comes
    // back only when loading fails.
    if (!sym) return std::string();
    using Function = const unsigned char* (*)(const char*, std::size_t*);
    Function fn;
    std::memcpy(&fn, &sym, sizeof fn);
    std::size_t size = 0;
    const unsigned char* bytes = fn(bitmapName.c_str(), &size);
    if (!bytes) return std::string();
    // All `size` bytes are copied, so zero bytes inside the bitmap are kept.
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

}  // namespace tarvo
