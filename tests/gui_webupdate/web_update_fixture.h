#pragma once
// What the web update tests share: temporary folders (the setup folder
// among them), the fake clock, the scripted ui service, the test web server
// on 127.0.0.1 serving www/, a pump that notes the download bar's steps,
// and a watcher that acts on the modal dialog when one opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/update_client.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "platform/ui/pump.h"
#include "shell/app.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"
#include "support/test_server.h"
#include "update/copy_new_dll.h"

namespace tarvo::test {

inline constexpr const char* kSetupName = "KRV_Lun27E-setup.exe";

// Acts on each modal window that opens while it lives (once per window);
// a watcher whose window never came does nothing.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == last_.data()) return;
            last_ = w;
            ++seen_;
            act_(w);
        });
        timer_.start();
    }
    int seen() const { return seen_; }

private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    QPointer<QWidget> last_;
    int seen_ = 0;
};

// A setup-file body whose bytes tell their position apart.
inline std::string setupBody(std::size_t size, char salt = 0) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251 + salt) & 0xFF);
    return s;
}

class WebUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::install(&clock_);
        // The download's pump: note each new position of a visible bar, and
        // let a test act while the download runs.
        ui::setPump([this] {
            auto* dialog = qobject_cast<COPYNEWDLL*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->OFTPBAR->isVisible()) return;
            range_ = {dialog->OFTPBAR->minimum(), dialog->OFTPBAR->maximum()};
            // The positions above the bottom of the range are the steps.
            const int v = dialog->OFTPBAR->value();
            if (v > range_.first && (steps_.empty() || steps_.back() != v)) steps_.push_back(v);
            if (duringDownload_) duringDownload_(dialog);
        });
        std::filesystem::create_directories(folders_.path("www").fs());
        server_ = std::make_unique<TestServer>("http_server.py", folders_.path("www"), folders_.path("log.txt"));
        ASSERT_GT(server_->port(), 0);
        base_ = "http://127.0.0.1:" + std::to_string(server_->port());
    }
    void TearDown() override {
        ui::setPump(nullptr);
        clock::install(nullptr);
    }

    paths::Path setupFolder() const { return paths::setupFolder(); }
    paths::Path localCopy() const { return setupFolder() / kSetupName; }
    void serve(const std::string& relative, const std::string& bytes) {
        ASSERT_TRUE(writeFile(folders_.path("www/" + relative), bytes));
    }
    int requestsFor(const std::string& path) const {
        int n = 0;
        const std::string log = server_->log();
        for (auto at = log.find("GET " + path + " "); at != std::string::npos; at = log.find("GET " + path + " ", at + 1))
            ++n;
        return n;
    }
    // The names in the setup folder (hidden temporary files included).
    std::vector<std::string> setupFolderNames() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(setupFolder().fs(), ec)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolders folders_;
    clock::FakeClock clock_;
    ScopedScriptedUi ui_;
    std::unique_ptr<TestServer> server_;
    std::string base_;
    std::pair<int, int> range_{0, 0};
    std::vector<int> steps_;
    std::function<void(COPYNEWDLL*)> duringDownload_;
};

}  // namespace tarvo::test
