#pragma once
// CHTTP: a connection to one web address.
//
// CONNECTREMOTE only checks the address (http or https; a bare host means
// http) and keeps it with the account; the requests are made by the calls
// after it. A reply counts only when it is 2xx: any other status, a cut
// body or a failed connection is a failure with ERROR set. Redirects are
// followed between http and https addresses, a few at most, and the
// account is never sent to another host, nor to the connected one unless
// its reply asks for it (a 401 challenge). Certificates are always verified.
//
// With FTPREQUEST set, the connection also answers the FTP folder calls
// over the server's folder listing pages: a current folder below the
// address (GETCURDIR, SETCURDIR) and DIRECTORY, which reads the listing
// page of the current folder with the installed listing reader.
#include <functional>
#include <vector>

#include "platform/net/ftp_listing.h"
#include "platform/net/session.h"

namespace tarvo::net {

class CHTTP : public CSESSION {
public:
    explicit CHTTP(std::string agent);

    bool CONNECTREMOTE(const std::string& server, const std::string& user, const std::string& password) override;
    // Opens a connection to the connected address's server (with the
    // secure channel for https) and closes it again, sending nothing; false
    // with ERROR set when the server cannot be reached.
    bool REACHSERVER();
    // The connected address, as given (without a trailing '/').
    std::string __GETURL() const { return url_; }
    // Opens the file `name` (a plain name) under the address, or under the
    // current folder when FTPREQUEST is set, for reading; 0 on failure.
    HINTERNET OPENFILE(const std::string& name, std::uint32_t access) override;
    // The body of the page at a full http or https address; "" on failure.
    std::string GETDOCUMENTBYURL(const std::string& address);
    // The rest of the open request; the base reads it to its end.
    virtual std::string GETRESPONSE();

    // The open request that reads go to (the program's request handle).
    HINTERNET requestHandle = 0;
    // The text GETRESPONSE read last.
    std::string responseText;

    // The status and header text of the last reply (empty before any).
    long lastStatus() const { return lastStatus_; }
    const std::string& lastHeaders() const { return lastHeaders_; }

    bool FTPREQUEST = false;
    // The folder below the address, "/" at first; "" when not connected.
    std::string GETCURDIR() const;
    // Changes it: an absolute folder, or one relative to the current one
    // (".." goes up); false for a name with NUL, CR or LF.
    bool SETCURDIR(const std::string& folder);
    // The current folder's listing page read by the listing reader, the
    // entries filtered by `mask`; empty without a reader or on failure.
    std::vector<FileEntry> DIRECTORY(const std::string& mask = "*.*");

    // Reads a folder listing page, given its text and the reply's headers.
    using ListingReader = std::function<std::vector<FileEntry>(const std::string& page, const std::string& headers)>;
    static void setListingReader(ListingReader reader);

protected:
    bool replyAccepted(const Transfer& t) const override;
    void noteReply(const Transfer& t) override;

private:
    std::unique_ptr<Transfer> request(const std::string& address);
    std::string fileAddress(const std::string& name) const;
    void remember(const Transfer& t);

    std::string url_;
    std::string folder_ = "/";
    long lastStatus_ = 0;
    std::string lastHeaders_;
};

}  // namespace tarvo::net
