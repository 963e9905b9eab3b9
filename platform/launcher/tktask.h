#pragma once
// The external-program launcher object: given a command line, LAUNCH starts
// the program and returns at once; nothing waits for it, and a failed start
// is only kept as the object's error text.
//
// A command line is turned into an argument vector (launcher::commandFor),
// never handed to a shell. Windows programs the program names (calc.exe,
// NOTEPAD.EXE, WRITE.EXE) start the calculator and viewers of the launcher
// settings.
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TKTASK {
public:
    TKTASK();
    ~TKTASK();
    TKTASK(const TKTASK&) = delete;
    TKTASK& operator=(const TKTASK&) = delete;

    // Clears the start state; the constructor runs it.
    TKTASK& INIT();
    // Releases the start state; the destructor runs it. A started program
    // goes on running.
    void AXIT();
    // Runs LAUNCH.
    TKTASK& CREATE();

    // Sets the command line and the task name; an empty text changes nothing.
    void COMMANDLINE(const std::string& line);
    // Sets an argument vector to start as it is (no splitting, no mapping);
    // an empty vector changes nothing.
    void COMMANDLINE(const std::vector<std::string>& argv);
    std::string COMMANDLINE() const;
    // Sets the program that LAUNCH1 starts without arguments; an empty text
    // changes nothing.
    void TASKNAME(const std::string& name);
    std::string TASKNAME() const;
    // The window title asked of the started program (kept, not used on Linux).
    void TITLE(const std::string& title);

    // Starts the command line; does nothing when none was set.
    void LAUNCH();
    // Starts the task name as the program, without arguments.
    TKTASK& LAUNCH1();

    // True when the last started process is running or has ended with a
    // code other than 0; false when it ended with 0 or nothing was started.
    bool ISTASK();
    bool STILLRUNNING() { return ISTASK(); }
    bool RUNNING() { return ISTASK(); }
    // ISTASK, then the code read (259 while running).
    std::uint32_t RETURNCODE();
    std::uint32_t TASKID() const { return processId_; }
    std::uint32_t PROCESSID() const { return processId_; }
    // A Linux process's main thread has the process's id.
    std::uint32_t THREADID() const { return processId_; }
    long HANDLE() const { return processId_; }

    // The system's text of the last failed start; empty after a good one.
    const std::string& errorText() const { return errorText_; }

private:
    void startArgv(const std::vector<std::string>& argv);

    std::uint32_t returnCode_ = 0;
    std::string taskName_;
    std::string errorText_;
    std::string title_;
    std::string commandLine_;
    std::vector<std::string> argv_;  // set directly, or empty: from commandLine_
    bool commandLineSet_ = false;
    std::uint32_t processId_ = 0;
};

// The system's text for the calling thread's last error (errno).
std::string LASTPROCERRORASTEXT();

}  // namespace tarvo
