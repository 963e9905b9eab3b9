#pragma once
// The web update at start: the setup-file check (GSLOADLIBRARYFROMWEB) and
// the service that start-up (QOAPP) calls for the address, the address
// dialog, the connection and the check.
//
// The check measures the setup file on the server (QOHTTP::GETSIZE reads
// it whole, up to a bound, and can be stopped) and compares it with the
// copy in the local setup folder (paths::setupFolder): a larger remote
// file, or no local copy, is offered in COPYNEWDLL; otherwise "Setup file
// is upto date!" shows for half a second. A size that could not be measured
// is reported as the failure it is and compares nothing. Nothing runs the
// downloaded file; the user reinstalls by hand.
#include <memory>
#include <string>

#include "shell/app.h"

namespace tarvo {

class QOHTTP;

// The caption the update client goes by.
inline constexpr const char* kUpdateClientCaption = "TARVO_Lun 2.7E Update Interface";

// Size check and offer of `fileName` through the connected client.
void GSLOADLIBRARYFROMWEB(const std::string& fileName, QOHTTP& client);

class WebUpdateService : public UpdateService {
public:
    WebUpdateService();
    ~WebUpdateService() override;

    // XGETINISTRING / PUTINISTRING of "TARVO.INI", VQLunE_Update, UpdateURL.
    std::string readUpdateAddress() override;
    void writeUpdateAddress(const std::string& address) override;
    // DLGSETUPDATEURL owned by the main window when there is one.
    bool askUpdateAddress(QOAPP& app) override;
    // A new client, connected with the server account of the settings;
    // false when the address is not one or its server cannot be reached.
    bool connect(const std::string& address) override;
    void checkSetupFile(const std::string& setupName) override;
    // CLOSEREMOTE; harmless when already closed.
    void disconnect() override;

    // The client of the last connect (tests).
    QOHTTP* client() const { return client_.get(); }

private:
    std::unique_ptr<QOHTTP> client_;
};

}  // namespace tarvo
