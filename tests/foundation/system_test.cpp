/*
 * Tests system checks. SYSCONFIG accepts only an English or C/POSIX locale and otherwise shows an
 * error box. ISAPPRUNNING is a single-instance guard. The operating system queries are covered
 * too. loadProgramLibrary opens shared libraries only from inside the program folder, and
 * RUNEXTFUNC and BMPFROMDLL use the handles it returns. ScopedLocaleEnv changes LC_ALL for one
 * case and restores it. libraryFileOf finds the real file of a system library so the test can copy
 * it into the program folder.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/system.h"
#include "platform/paths/paths.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

// Sets LC_ALL for one scope.
class ScopedLocaleEnv {
public:
    explicit ScopedLocaleEnv(const char* value) {
        // Remembers whether LC_ALL was set, so the destructor can restore it or unset it.
        if (const char* v = std::getenv("LC_ALL")) old_ = v, had_ = true;
        ::setenv("LC_ALL", value, 1);
    }
    ~ScopedLocaleEnv() {
        if (had_) ::setenv("LC_ALL", old_.c_str(), 1);
        else ::unsetenv("LC_ALL");
    }

private:
    std::string old_;
    bool had_ = false;
};

// The file of a loaded shared library that exports `symbol`.
paths::Path libraryFileOf(const char* soname, const char* symbol) {
    // Each failure returns an empty Path, which the caller asserts against.
    void* h = ::dlopen(soname, RTLD_NOW);
    if (!h) return {};
    Dl_info info{};
    void* sym = ::dlsym(h, symbol);
    // dladdr on an exported symbol gives the file the loader actually used, after any symbolic
    // link.
    if (!sym || !::dladdr(sym, &info) || !info.dli_fname) return {};
    return paths::Path(info.dli_fname);
}

}  // namespace

TEST(System, RegionalLanguageMustBeEnglish) {
    struct Case {
        const char* env;
        bool english;
    };
    const Case cases[] = {{"en_US.UTF-8", true}, {"C", true}, {"POSIX", true},
                          {"tr_TR.UTF-8", false}, {"de_DE", false}};
    for (const Case& c : cases) {
        ScopedLocaleEnv env(c.env);
        test::ScopedScriptedUi ui;
        // true for "en_US.UTF-8", "C" and "POSIX"; any other language gives false and one error
        // box.
        EXPECT_EQ(SYSCONFIG(nullptr), c.english) << c.env;
        if (c.english) {
            EXPECT_TRUE(ui->messages().empty());
        } else {
            ASSERT_EQ(ui->messages().size(), 1u);
            EXPECT_EQ(ui->messages()[0].caption, "System Setting...");
            EXPECT_EQ(ui->messages()[0].text,
                      "To provide a normal image in this program, in the Regional Settings\r"
                      "tab of the Control Panel, select English as the language!");
            EXPECT_EQ(ui->messages()[0].icon, ui::Icon::Error);
        }
    }
}

TEST(System, OperatingSystemTests) {
    EXPECT_FALSE(ISWIN98());
    EXPECT_FALSE(ISWINME());
    EXPECT_EQ(IS64BITOS(), false) << "a 64-bit build never runs under 32-bit emulation";
    EXPECT_FALSE(operatingSystemName().empty());
}

TEST(System, AppRunningOnceTaken) {
    test::TempFolders tmp;
    // The first call claims the name, the second call for the same name finds it taken, and a
    // different name is still free.
    EXPECT_FALSE(ISAPPRUNNING("TARVO_Lun27E"));
    EXPECT_TRUE(ISAPPRUNNING("TARVO_Lun27E"));
    EXPECT_FALSE(ISAPPRUNNING("Another"));
}

TEST(System, LibrariesOnlyFromTheProgramFolder) {
    test::TempFolders tmp;
    const paths::Path zlib = libraryFileOf("libz.so.1", "zlibCompileFlags");
    ASSERT_FALSE(zlib.empty());
    const paths::Path prog = tmp.path("prog");
    fs::create_directories(prog.fs());
    paths::setProgramFolders(prog);
    fs::copy_file(zlib.fs(), (prog / "libzcopy.so").fs());
    fs::create_symlink(zlib.fs(), (prog / "outside.so").fs());

    test::ScopedScriptedUi ui;
    // Refused: a path outside the program folder, a link inside that points outside, and a ".."
    // path to a file that does not exist.
    EXPECT_EQ(loadProgramLibrary(zlib), nullptr);
    EXPECT_EQ(loadProgramLibrary(prog / "outside.so"), nullptr);
    EXPECT_EQ(loadProgramLibrary(prog / "../prog/missing.so"), nullptr);
    // A relative name is looked up in the program folder, and its letter case does not need to
    // match.
    LibraryHandle lib = loadProgramLibrary(paths::Path("LIBZCOPY.SO"));  // relative to the program folder
    ASSERT_NE(lib, nullptr);

    using Flags = unsigned long (*)();
    auto direct = reinterpret_cast<Flags>(::dlsym(::dlopen("libz.so.1", RTLD_NOW), "zlibCompileFlags"));
    // RUNEXTFUNC returns the function's result as a 32-bit integer, so it must equal a direct call
    // cut to that width.
    EXPECT_EQ(RUNEXTFUNC(lib, "zlibCompileFlags"), static_cast<std::int32_t>(direct()));
    EXPECT_TRUE(ui->messages().empty());

    // With the last argument false, a failure returns 0 and shows no message.
    EXPECT_EQ(RUNEXTFUNC(lib, "noSuchFunction", 0, false), 0);
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_EQ(RUNEXTFUNC(lib, "noSuchFunction", 0, true), 0);
    EXPECT_EQ(RUNEXTFUNC(nullptr, "zlibCompileFlags", 0, true), 0);
    void* foreign = ::dlopen("libz.so.1", RTLD_NOW);
    // A handle from dlopen, not from loadProgramLibrary, is refused with its own message.
    EXPECT_EQ(RUNEXTFUNC(foreign, "zlibCompileFlags", 0, true), 0);
    ASSERT_EQ(ui->messages().size(), 3u);
    EXPECT_EQ(ui->messages()[0].text, "Could not access external function noSuchFunction");
    EXPECT_EQ(ui->messages()[0].caption, "Hata...");
    EXPECT_EQ(ui->messages()[1].text, "Could not load external DLL");
    EXPECT_EQ(ui->messages()[2].text, "No DLL ptr passed in");

    // Outside the program folder BMPFROMDLL gives nullopt, while a library inside it gives an
    // empty string.
    EXPECT_EQ(BMPFROMDLL(zlib, "KRVLU27"), std::nullopt);
    EXPECT_EQ(BMPFROMDLL(prog / "libzcopy.so", "KRVLU27"), std::string());
}
