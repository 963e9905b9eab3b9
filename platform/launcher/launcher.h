#pragma once
// Starting other programs.
//
// A program is always started from an argument vector: argv[0] is the
// program (looked up on PATH when it holds no '/'), the rest are passed to
// it as they are; no shell ever sees them. Nothing waits for a started
// program; a viewer's end is watched from the event loop. The viewers, the calculator and the browsers are settings with
// Linux defaults; tests install a RecordingLauncher.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::launcher {

// Exit code that a program still running answers (as Windows' STILL_ACTIVE).
inline constexpr std::uint32_t kStillActive = 259;

struct Started {
    bool ok = false;
    long pid = 0;
    std::string error;  // the system's text when the start failed
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the program and returns at once.
    virtual Started start(const std::vector<std::string>& argv) = 0;
    // kStillActive while the process runs, its exit code once it has ended
    // (a process ended by a signal answers 128 + the signal), nothing when
    // the process is not one of ours.
    virtual std::optional<std::uint32_t> exitCode(long pid) = 0;
    // Ends a process this launcher started and is waiting for (a printing
    // browser the user stopped), with whatever it started itself, and
    // collects it; false when it is not one of ours.
    virtual bool stop(long pid) {
        (void)pid;
        return false;
    }
};

// Starts real processes in a session of their own, with no descriptor but
// the standard ones inherited. Ended children are collected at the next
// start or query, so none stays a zombie for long.
class ProcessLauncher final : public Launcher {
public:
    Started start(const std::vector<std::string>& argv) override;
    std::optional<std::uint32_t> exitCode(long pid) override;
    // Asks the process's whole session to end, and kills what is left of it
    // after a short grace; the process is collected before it returns.
    bool stop(long pid) override;
    // Blocks until the process has ended (tests, shutdown); its exit code.
    std::optional<std::uint32_t> waitExit(long pid);
};

// Test double: records every argument vector and starts nothing.
class RecordingLauncher final : public Launcher {
public:
    Started start(const std::vector<std::string>& argv) override;
    std::optional<std::uint32_t> exitCode(long pid) override;
    bool stop(long pid) override;

    std::vector<std::vector<std::string>> calls;
    std::vector<long> stopped;  // the pids stop was asked for
    bool fail = false;                   // answer every start with a failure
    std::uint32_t code = kStillActive;  // what exitCode answers for our pids
};

// The program-wide launcher: a ProcessLauncher unless one is installed.
Launcher& current();
// Installs `l` (not owned); nullptr restores the process launcher.
void install(Launcher* l);

class ScopedLauncher {
public:
    explicit ScopedLauncher(Launcher& l);
    ~ScopedLauncher();
    ScopedLauncher(const ScopedLauncher&) = delete;
    ScopedLauncher& operator=(const ScopedLauncher&) = delete;

private:
    Launcher* previous_;
};

struct Settings {
    // Shows a plain text file (the program's Notepad).
    std::vector<std::string> textViewer{"xdg-open"};
    // Shows a rich or plain text file (the program's WordPad).
    std::vector<std::string> richTextViewer{"xdg-open"};
    // Calculators in order of preference; the first one found is used.
    std::vector<std::vector<std::string>> calculators{
        {"gnome-calculator"}, {"galculator"}, {"mate-calc"}, {"kcalc"}, {"xcalc"}};
    // Browsers that print an HTML page to PDF without a window, tried in
    // this order: Edge before Chrome, Chromium standing for Chrome.
    std::vector<std::string> browsers{"microsoft-edge", "google-chrome", "chromium"};
    // Opens a file in the desktop's application for its type.
    std::vector<std::string> opener{"xdg-open"};
    // Asks the desktop for its default application of a MIME type.
    std::vector<std::string> mimeQuery{"xdg-mime", "query", "default"};
};

Settings& settings();
void resetSettings();

// The full path of a program: a name with '/' when it is an executable
// file, else the first executable of that name on PATH; "" when none.
std::string findProgram(const std::string& name);

// The first calculator of the settings that is installed; empty when none.
std::vector<std::string> calculatorCommand();
// The first browser of the settings that is installed; "" when none.
std::string browserProgram();

// Splits a Windows command line into arguments: blanks separate, double
// quotes group (and are dropped); nothing else has a meaning.
std::vector<std::string> splitCommandLine(const std::string& line);

// The argument vector that stands on Linux for a Windows command line: the
// Windows calculator becomes the calculator setting; Notepad and WordPad
// ("NOTEPAD.EXE", "WRITE.EXE", "WORDPAD.EXE") become the text and rich-text
// viewer with the rest of the line as one file name, as those programs take
// it; any other line is split by splitCommandLine.
std::vector<std::string> commandFor(const std::string& line);

// How an opener (xdg-open and the like) ended: 0 is shown; 3 is how an
// opener says that no application takes the file's type; any other code
// (4: the application was found and failed, or a signal) is a failure.
enum class OpenerEnd { Shown, NoProgram, Failed };
OpenerEnd openerEnd(std::uint32_t code);

// Watches a started process to its end without waiting for it: `onEnd`
// runs with its exit code at once when it has already ended, else from the
// event loop whenever it ends, however late. Nothing runs when the process
// is not one of ours, when another launcher is installed meanwhile (its
// end cannot be told), or when there is no event loop to watch from. A
// watched process is never stopped: a viewer still open when the program
// ends goes on, and its watch ends with the program's event loop.
void watchExit(long pid, std::function<void(std::uint32_t code)> onEnd);
// How many processes are being watched now.
std::size_t watchedProcesses();

// Runs a short query program (argument vector, no shell), waits for it and
// answers what it wrote to its standard output (at most 64 KiB); nothing
// when it could not be started or did not end with 0.
std::optional<std::string> runForOutput(const std::vector<std::string>& argv);

}  // namespace tarvo::launcher
