#pragma once
// Single-instance lock: the stand-in for a named system mutex.
//
// A lock file named after the mutex name lies in the home's configuration
// folder (paths::lockFolder()), one place per home whatever the
// environment. Taking the lock holds an open-file-description
// lock on it until the process ends; the system drops it when the process
// ends, however it ends. Another process, and another take in this process,
// is refused while the lock is held.
#include <string>

#include "platform/paths/paths.h"

namespace tarvo::lock {

enum class Outcome {
    Acquired,     // the name was free and is now held by this process
    HeldElsewhere,  // another holder (another process, or an earlier take here)
    Failed        // the lock file could not be made or locked
};

// Tries to take the named lock. The lock is kept until the process ends.
Outcome acquire(const std::string& name);

// The lock file of a name: characters that cannot stand in a file name are
// replaced by '_'.
paths::Path lockFile(const std::string& name);

}  // namespace tarvo::lock
