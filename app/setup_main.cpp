// First-run set-up: what an installer does on Windows. Records the program
// folder in the registry store (VQpath) when it is missing, creates the
// default folders, writes the installer's registry defaults (the report
// viewer, the report sections, the units, the mixer capacity) where no value
// is there yet, which the program's first start takes into its settings
// store, and writes the shipped reference database, example problems and
// the reports' logo where none exist yet. Running it again changes nothing
// that is already there.
//
//   tarvo-setup [PROGRAM_FOLDER [DATA_SOURCE_FOLDER]]
//   tarvo-setup --server-account USER < password-file
//
// The second form replaces the built-in update and FTP server account: it
// reads the password from the first line of standard input (so that it is
// never on a command line) and writes ServerUser and ServerPassword, the
// password in its stored form, to the registry store.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "foundation/sample_data.h"
#include "foundation/server_account.h"
#include "foundation/settings_store.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"
#include "platform/text/codec.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

// The program's messages are 1254 texts; the console reads UTF-8.
std::string forConsole(const std::string& message) { return text::cp1254ToUtf8(message); }

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--server-account") {
        std::string password;
        if (argc != 3) {
            std::cerr << "tarvo-setup: usage: tarvo-setup --server-account USER < password-file\n";
            return 2;
        }
        std::getline(std::cin, password);
        if (!password.empty() && password.back() == '\r') password.pop_back();
        if (const std::string refusal = serverAccountRefusal(argv[2], password); !refusal.empty()) {
            std::cerr << "tarvo-setup: the account is not recorded: " << refusal << "\n";
            return 2;
        }
        if (const long rc = storeServerAccount(argv[2], password)) {
            std::cerr << "tarvo-setup: the account is not recorded: "
                      << forConsole(registry::failureText(registry::Root::LocalMachine, rc)) << "\n";
            return 1;
        }
        std::cout << "Server account: " << argv[2] << "\n";
        return 0;
    }
    std::error_code ec;
    const paths::Path self(fs::read_symlink("/proc/self/exe", ec).parent_path());
    const paths::Path programFolder = argc > 1 ? paths::Path(fs::absolute(argv[1])) : self;
    const paths::Path source(argc > 2 ? std::string(argv[2]) : std::string(TARVO_DATA_SOURCE));

    // The console takes the paths as the system names them.
    paths::Path installed = registry::readProgramFolder();
    // The settings store and the users table live in the program folder: one
    // the user cannot write to is refused before anything is written, with
    // the system's reason, or the program would not start after a set-up
    // that said it was done.
    const paths::Path folder = installed.empty() ? programFolder : installed;
    fs::create_directories(folder.fs(), ec);
    if (ec || ::access(folder.c_str(), W_OK) != 0) {
        const std::string why = ec ? ec.message() : std::strerror(errno);
        std::cerr << "tarvo-setup: the program folder " << folder.native() << " cannot be written: " << why
                  << "\ntarvo-setup: the settings store and the users table are kept there; make it writable "
                     "or name another folder\n";
        return 1;
    }
    if (installed.empty()) {
        const long rc = registry::setValue(registry::Root::LocalMachine, paths::kSettingsKey,
                                           paths::kProgramFolderValue,
                                           registry::stringValue(programFolder.native()));
        if (rc != 0) {
            std::cerr << "tarvo-setup: the program folder could not be recorded: "
                      << forConsole(registry::failureText(registry::Root::LocalMachine, rc)) << "\n";
            return 1;
        }
        installed = programFolder;
        std::cout << "Program folder: " << installed.native() << "\n";
    }
    for (const std::string& name : writeInstallerDefaults()) std::cout << "Default setting: " << name << "\n";
    paths::setProgramFolders(installed);
    const paths::Folders& f = paths::folders();
    for (const paths::Path& dir : {paths::dataRoot(), f.GCSYSDATADIR, f.GCDATADIR}) {
        fs::create_directories(dir.fs(), ec);
        if (ec) {
            std::cerr << "tarvo-setup: " << dir.native() << ": " << ec.message() << "\n";
            return 1;
        }
    }

    const SampleInstall ref = installReferenceData(source, f.GCSYSDATADIR);
    if (!ref.ok) {
        std::cerr << "tarvo-setup: " << forConsole(ref.message) << "\n";
        return 1;
    }
    const SampleInstall probs = installExampleProblems(source, f.GCSYSDATADIR, f.GCDATADIR);
    if (!probs.ok) {
        std::cerr << "tarvo-setup: " << forConsole(probs.message) << "\n";
        return 1;
    }
    const SampleInstall logo = installLogo(paths::Path(TARVO_IMAGE_SOURCE), f.GCSYSDATADIR);
    if (!logo.ok) {
        std::cerr << "tarvo-setup: " << forConsole(logo.message) << "\n";
        return 1;
    }
    for (const auto* list : {&ref.written, &probs.written, &logo.written})
        for (const paths::Path& file : *list) std::cout << "Written: " << file.native() << "\n";
    return 0;
}
