#pragma once
// CFTP: a logged-in FTP connection with a current folder.
//
// CONNECTREMOTE takes "host[:port]" (or an ftp:// or ftps:// address
// without a path) and logs in at once; transfers are passive unless active
// ones are asked for. Plain FTP upgrades to TLS when the server offers it.
// The current folder starts as the server's starting folder and changes
// only when the server accepts the new one. DIRECTORY reads MLSD where the
// server offers it (times in UTC), else LIST in the Unix or DOS form.
// Names given to OPENFILE, DELETEFILE, CREATEDIR and REMOVEDIR are plain
// names in the current folder (isPlainName); others are refused with 12016
// before anything is sent.
#include <vector>

#include "platform/net/ftp_listing.h"
#include "platform/net/session.h"

namespace tarvo::net {

class CFTP : public CSESSION {
public:
    explicit CFTP(std::string agent);

    bool CONNECTREMOTE(const std::string& server, const std::string& user, const std::string& password) override;
    bool CONNECTREMOTE(const std::string& server, const std::string& user, const std::string& password, bool active);

    // The current folder ("/..."); "" when not connected.
    std::string GETCURDIR() const;
    // Absolute or relative to the current folder (".." goes up); false when
    // the server refuses it, the current folder then stays.
    bool SETCURDIR(const std::string& folder);
    // The entries of the current folder whose names match the mask.
    std::vector<FileEntry> DIRECTORY(const std::string& mask = "*.*");
    // Opens a file of the current folder for reading (kGenericRead) or
    // writing (kGenericWrite); 0 on failure. A file read is counted against
    // the server's SIZE reply, asked just before the transfer (announcedSize).
    HINTERNET OPENFILE(const std::string& name, std::uint32_t access) override;
    bool DELETEFILE(const std::string& name);
    bool CREATEDIR(const std::string& name);
    bool REMOVEDIR(const std::string& name);

    bool offersMlsd() const { return mlsd_; }

private:
    std::unique_ptr<Transfer> request(const std::string& path, bool folder);
    bool command(const std::string& verb, const std::string& name);

    std::string base_;  // scheme://host[:port]
    std::string folder_;
    bool active_ = false;
    bool mlsd_ = false;
};

}  // namespace tarvo::net
