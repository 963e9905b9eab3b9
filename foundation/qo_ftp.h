#pragma once
// QOFTP: an FTP client on the internet layer with the program's own
// connect (passive unless asked otherwise, a failure always leaving an
// error number), a listing of the web folder "/public_html" with cleaned
// names, and a listing through find records. No window of the program
// creates it; it is offered to code.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/ftp_file_list.h"
#include "platform/net/ftp.h"

namespace tarvo {

// One record of a find listing: attribute word, last write (UTC seconds),
// size and name.
struct FtpFindData {
    std::uint32_t attributes = 0;
    std::time_t lastWrite = 0;
    std::uint64_t size = 0;
    std::string name;
};

// The file entry of a find record; a word of 0 for a name without "." is a
// folder (16).
net::FileEntry __GETFILEDATA(const FtpFindData& data);

class QOFTP : public net::CFTP {
public:
    QOFTP(void* owner, const std::string& agent);
    void* owner() const { return owner_; }

    // Status 51 is reported and ERROR is set (12007 when the layer left
    // none) when the connect fails.
    bool CONNECTREMOTE(const std::string& address, const std::string& user = "", const std::string& password = "",
                       bool active = false);
    // The entries of "/public_html"; a name holding a blank loses its
    // first word.
    std::vector<net::FileEntry> DIRECTORY(const std::string& pattern = "*.*");
    // The current folder's entries as find records give them; ERROR 18 when
    // the folder is empty, 0 after a listing with entries.
    std::vector<net::FileEntry> DIRECTORY2(const std::string& pattern = "*.*", std::uint32_t flags = 0);
    // Builds the display list and splits the file names, keeping nothing:
    // the result is empty.
    std::vector<ListEntry> __GETDIREX(const std::vector<net::FileEntry>& entries);

private:
    void* owner_;
};

}  // namespace tarvo
