#include "platform/launcher/tktask.h"

#include <cerrno>
#include <cstring>

#include "platform/launcher/launcher.h"

namespace tarvo {

TKTASK::TKTASK() { INIT(); }

TKTASK::~TKTASK() { AXIT(); }

TKTASK& TKTASK::INIT() {
    returnCode_ = 0;
    processId_ = 0;
    errorText_.clear();
    return *this;
}

void TKTASK::AXIT() { processId_ = 0; }

TKTASK& TKTASK::CREATE() {
    LAUNCH();
    return *this;
}

void TKTASK::COMMANDLINE(const std::string& line) {
    if (line.empty()) return;
    // Kept as given: Linux file names are case-sensitive.
    commandLine_ = line;
    taskName_ = line;
    argv_.clear();
    commandLineSet_ = true;
}

void TKTASK::COMMANDLINE(const std::vector<std::string>& argv) {
    if (argv.empty()) return;
    argv_ = argv;
    commandLine_.clear();
    for (const std::string& a : argv) {
        if (!commandLine_.empty()) commandLine_.push_back(' ');
        const bool quote = a.empty() || a.find_first_of(" \t") != std::string::npos;
        commandLine_ += quote ? "\"" + a + "\"" : a;
    }
    taskName_ = argv[0];
    commandLineSet_ = true;
}

std::string TKTASK::COMMANDLINE() const { return commandLine_; }

void TKTASK::TASKNAME(const std::string& name) {
    if (!name.empty()) taskName_ = name;
}

std::string TKTASK::TASKNAME() const { return taskName_; }

void TKTASK::TITLE(const std::string& title) { title_ = title; }

void TKTASK::startArgv(const std::vector<std::string>& argv) {
    const launcher::Started s = launcher::current().start(argv);
    if (s.ok) {
        processId_ = static_cast<std::uint32_t>(s.pid);
        errorText_.clear();
    } else {
        errorText_ = s.error.empty() ? LASTPROCERRORASTEXT() : s.error;
    }
}

void TKTASK::LAUNCH() {
    if (!commandLineSet_) return;
    std::vector<std::string> argv = argv_.empty() ? launcher::commandFor(commandLine_) : argv_;
    if (argv.empty()) {
        errorText_ = std::strerror(ENOENT);
        return;
    }
    startArgv(argv);
}

TKTASK& TKTASK::LAUNCH1() {
    if (!taskName_.empty()) startArgv({taskName_});
    return *this;
}

bool TKTASK::ISTASK() {
    if (processId_ == 0) return false;
    const auto code = launcher::current().exitCode(processId_);
    if (!code) return false;
    returnCode_ = *code;
    return returnCode_ != 0;
}

std::uint32_t TKTASK::RETURNCODE() {
    ISTASK();
    return returnCode_;
}

std::string LASTPROCERRORASTEXT() { return std::strerror(errno); }

}  // namespace tarvo
