/*
 * Implements the update service. It reads and writes the address in the INI file, asks for it
 * through the address dialog, connects a fresh QOHTTP client and runs the setup-file check.
 * GSLOADLIBRARYFROMWEB compares the local setup copy's size with the server's measured size.
 * Depending on setupCheckOutcome it does nothing, opens COPYNEWDLL, or briefly shows a wait
 * message. Each connect replaces the client, and checkSetupFile acts only while that client
 * reports connected.
 */
#include "update/web_update.h"

#include "foundation/local_listing.h"
#include "foundation/server_account.h"
#include "foundation/setup_download.h"
#include "foundation/update_address.h"
#include "foundation/update_client.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "platform/ui/pump.h"
#include "shell/shell_settings.h"
#include "shell/shell_window.h"
#include "update/copy_new_dll.h"
#include "update/update_url_dialog.h"

namespace tarvo {

namespace {

// Returns null when there is no application object; dialogs created with it then have no owner.
QWidget* mainWindow() {
    QOAPP* app = MYAPPOBJECT();
    return app ? app->OSHELLWINDOW() : nullptr;
}

}  // namespace

void GSLOADLIBRARYFROMWEB(const std::string& fileName, QOHTTP& client) {
    const std::vector<net::FileEntry> local = OURDIRAPI(paths::setupFolder() / fileName);
    // A missing local copy counts as size 0. Its absence is passed separately, so a zero-byte file
    // is not mistaken for no file.
    const std::uint64_t localSize = local.empty() ? 0 : local.front().size;
    // A size that could not be measured has been reported by GETSIZE (or
    // the user stopped the check): nothing is compared, nothing offered.
    const std::optional<std::uint32_t> measured = client.GETSIZE(fileName);
    if (!measured) return;
    const std::uint32_t remoteSize = *measured;
    switch (setupCheckOutcome(remoteSize, !local.empty(), localSize)) {
        case SetupCheck::Nothing:
            return;
        case SetupCheck::Offer: {
            // The dialog holds a pointer to the caller's client, which outlives it because exec
            // runs to completion here.
            COPYNEWDLL dialog(mainWindow());
            dialog.DLL(fileName);
            dialog.HTTP(&client);
            dialog.FILESIZE(remoteSize);
            dialog.exec();
            return;
        }
        case SetupCheck::UpToDate: {
            ui::UiService& ui = ui::current();
            ui.showWait("Setup file is upto date!");
            // Yielding lets the wait message be painted before the 500 ms sleep blocks the thread.
            ui::YIELD();
            clock::current().sleepMs(500);
            ui.hideWait();
            return;
        }
    }
}

WebUpdateService::WebUpdateService() = default;
WebUpdateService::~WebUpdateService() = default;

std::string WebUpdateService::readUpdateAddress() {
    return XGETINISTRING(kUpdateSection, kUpdateKey, kUpdateIniFile);
}

void WebUpdateService::writeUpdateAddress(const std::string& address) {
    PUTINISTRING(kUpdateSection, kUpdateKey, kUpdateIniFile, address);
}

bool WebUpdateService::askUpdateAddress(QOAPP& app) {
    DLGSETUPDATEURL dialog(app.OSHELLWINDOW());
    return dialog.exec() == 1;
}

bool WebUpdateService::connect(const std::string& address) {
    // The old client is closed first; assigning the new one below then destroys it.
    if (client_) client_->CLOSEREMOTE();
    // The owner may be null when there is no main window yet.
    client_ = std::make_unique<QOHTTP>(static_cast<ui::Owner>(mainWindow()), kUpdateClientCaption);
    const SettingValues& values = shell::settings();
    // The connection step reaches the server, so that one that cannot be
    // reached is told as a failed connection rather than as a missing file.
    return client_->CONNECTREMOTE(address, values.serverUserName, serverPassword(values)) &&
           client_->REACHSERVER();
}

void WebUpdateService::checkSetupFile(const std::string& setupName) {
    // With no client, or one that is not connected, the check silently does nothing.
    if (client_ && client_->connected()) GSLOADLIBRARYFROMWEB(setupName, *client_);
}

void WebUpdateService::disconnect() {
    // The client is closed but kept, so client() still returns it afterwards.
    if (client_) client_->CLOSEREMOTE();
}

}  // namespace tarvo
