// The setup-file check and the download dialog against our web server on
// 127.0.0.1: what is offered, what arrives in the setup folder, and that a
// failed download leaves the older copy as it was.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <sys/stat.h>

#include <filesystem>

#include "../gui_dialogs/modal.h"
#include "dialogs/progress_box.h"
#include "dialogs/qt_ui_service.h"
#include "platform/net/net_errors.h"
#include "update/web_update.h"
#include "web_update_fixture.h"
#include "platform/gui/qtext.h"
#include "platform/paths/paths.h"
#include "platform/text/codec.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

using test::kSetupName;
using test::readFile;
using test::setupBody;
using test::writeFile;

class SetupCheckTest : public test::WebUpdateTest {
protected:
    // Runs the check against `prefix` of the server; `act` runs on the
    // dialog if it opens. True when it opened.
    bool check(const std::string& address, std::function<void(COPYNEWDLL*)> act) {
        client_ = std::make_unique<QOHTTP>(nullptr, kUpdateClientCaption);
        if (!client_->CONNECTREMOTE(address, "", "")) return false;
        test::ModalWatcher watcher([&](QWidget* w) {
            auto* dialog = qobject_cast<COPYNEWDLL*>(w);
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
        GSLOADLIBRARYFROMWEB(kSetupName, *client_);
        return watcher.seen() > 0;
    }
    bool upToDateShown() {
        for (const auto& w : ui_->waits())
            if (w == "Setup file is upto date!") return true;
        return false;
    }
    std::unique_ptr<QOHTTP> client_;
};

TEST_F(SetupCheckTest, OffersOnlyALargerFileOrAMissingCopy) {
    const struct {
        const char* what;
        std::string address;  // "" for the server's root
        long remote;          // bytes served; -1 none
        long local;           // bytes of the local copy; -1 none
        bool offered;
        bool upToDate;
    } cases[] = {
        {"no local copy, smaller remote", "", 10, -1, true, false},
        {"larger remote", "", 5000, 4999, true, false},
        {"equal size", "", 5000, 5000, false, true},
        {"larger local copy", "", 5000, 9000, false, true},
        {"empty remote", "", 0, -1, false, false},
        {"404", "", -1, -1, false, false},
        {"unreachable", "http://127.0.0.1:1", 5000, -1, false, false},
        // Two lengths that differ make a reply no length can be read from:
        // a failed check, never the smaller length taken as the size.
        {"conflicting lengths", "/twolengths", 30000, 20000, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        std::filesystem::remove_all(setupFolder().fs());
        std::filesystem::remove(folders_.path(std::string("www/") + kSetupName).fs());
        if (c.remote >= 0) serve(kSetupName, setupBody(c.remote));
        if (c.local >= 0) {
            ASSERT_TRUE(writeFile(localCopy(), std::string(c.local, 'o')));
        }
        const std::int64_t before = clock_.nowMs();
        QString question;
        const std::string address = c.address.empty() ? base_ : c.address[0] == '/' ? base_ + c.address : c.address;
        const bool offered = check(address, [&](COPYNEWDLL* d) {
            question = d->OFTDLL->text();
            d->PBNO();
        });
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(upToDateShown(), c.upToDate);
        EXPECT_FALSE(ui_->waitShown());
        if (c.offered) {
            EXPECT_EQ(question, "KRV_Lun27E-setup.exe is not up to date.\nDo you wish to get the latest version?");
        }
        if (c.upToDate) {
            EXPECT_EQ(ui_->waits().back(), "Setup file is upto date!");
            EXPECT_EQ(clock_.nowMs() - before, 500);
        }
        // The local copy is never touched by the check.
        if (c.local >= 0) {
            EXPECT_EQ(readFile(localCopy()), std::string(c.local, 'o'));
        }
        EXPECT_TRUE(ui_->messages().empty());
        if (std::string(c.what) == "conflicting lengths") {
            EXPECT_EQ(ui_->waits(), std::vector<std::string>{"Internet connection failed..."});
            EXPECT_NE(client_->ERRORMSG().find("Content-Length: 30000 and 20000"), std::string::npos)
                << client_->ERRORMSG();
        }
    }
}

TEST_F(SetupCheckTest, TheDialogAsItOpens) {
    serve(kSetupName, setupBody(5000));
    bool looked = false;
    EXPECT_TRUE(check(base_, [&](COPYNEWDLL* d) {
        looked = true;
        EXPECT_EQ(d->windowTitle(), "Software Update Detected");
        EXPECT_EQ(d->OPBYES->text(), "&Yes");
        EXPECT_EQ(d->OPBNO->text(), "&No");
        EXPECT_TRUE(d->OPBYES->isDefault());
        EXPECT_TRUE(d->OPBYES->font().bold());
        EXPECT_TRUE(d->OPBNO->font().bold());
        EXPECT_FALSE(d->OFTPSTATUS->isVisible());
        EXPECT_FALSE(d->OFTPBAR->isVisible());
        EXPECT_TRUE(d->OFTDLL->isVisible());
        EXPECT_FALSE(d->COPIED());
        for (const char* name : {"FTDLL", "PBYES", "PBNO", "FTDOWNLOADSITE", "FTPSTATUS", "FTPBAR"}) {
            EXPECT_NE(d->findChild<QWidget*>(name), nullptr) << name;
        }
        d->grab().save(gui::pathToQ(tarvo::test::picturePath("copy_new_dll")));
        // Escape asks nothing and closes the dialog with its connection.
        test::pressKey(d, Qt::Key_Escape);
    }));
    EXPECT_TRUE(looked);
    EXPECT_FALSE(client_->connected());
    EXPECT_FALSE(std::filesystem::exists(setupFolder().fs()));
}

struct DownloadCase {
    const char* what;
    std::size_t size;
    std::pair<int, int> range;
    std::vector<int> steps;  // the bar's positions after each read (one step each)
};

TEST_F(SetupCheckTest, YesFetchesTheFileIntoTheSetupFolder) {
    const DownloadCase cases[] = {
        // Reads of 2500, 2500 and 0 bytes; the folder is made.
        {"5000 bytes", 5000, {1, 4}, {2, 3, 4}},
        // One read of 2499 bytes; an older, smaller copy is replaced.
        {"2499 bytes", 2499, {1, 2}, {2}},
    };
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        steps_.clear();
        const std::string body = setupBody(c.size, static_cast<char>(c.size));
        serve(kSetupName, body);
        if (c.size == 2499) {
            ASSERT_TRUE(writeFile(localCopy(), "old"));
        }
        QString status;
        bool copied = false;
        EXPECT_TRUE(check(base_, [&](COPYNEWDLL* d) {
            d->PBYES();
            status = d->OFTPSTATUS->text();
            copied = d->COPIED();
            // The dialog has closed; its bar was hidden, its status line shown.
            EXPECT_TRUE(d->OFTPBAR->isHidden());
            EXPECT_FALSE(d->OFTPSTATUS->isHidden());
            EXPECT_FALSE(d->OPBYES->isEnabled());
        }));
        EXPECT_TRUE(copied);
        EXPECT_EQ(status, "File received");
        EXPECT_EQ(range_, c.range);
        EXPECT_EQ(steps_, c.steps);
        EXPECT_EQ(readFile(localCopy()), body);
        // Readable like any other file the user makes, not private.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        EXPECT_EQ(std::filesystem::status(localCopy().fs()).permissions(),
                  static_cast<std::filesystem::perms>(0666 & ~mask));
        EXPECT_EQ(setupFolderNames(), std::vector<std::string>{kSetupName});
        // Measured once, read again for the download.
        EXPECT_EQ(requestsFor(std::string("/") + kSetupName), 2);
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
        EXPECT_EQ(ui_->messages()[0].icon, ui::Icon::Information);
        EXPECT_EQ(ui_->messages()[0].text, "Current setup file downloaded to " + paths::shown(setupFolder()) +
                                               " directory.\r\nExit the program, reinstall it then continue...\r\n\r\n"
                                               "Note: Before the installation, Backup your data...");
        EXPECT_FALSE(client_->connected());
        // The next start finds the copy up to date.
        ui_->clear();
        EXPECT_FALSE(check(base_, [](COPYNEWDLL* d) { d->PBNO(); }));
        EXPECT_TRUE(upToDateShown());
        std::filesystem::remove_all(setupFolder().fs());
        std::filesystem::remove(folders_.path("log.txt").fs());
    }
}

// The advice names the setup folder in the user's letters: the message is
// 1254 text and the box decodes it from 1254.
TEST_F(SetupCheckTest, TheAdviceNamesTheSetupFolderInTheUsersLetters) {
    for (const std::string home : {"g\u00fcl", "\u015eim\u015fek \u0130lkiz \u0131\u015f\u0131k"}) {
        SCOPED_TRACE(home);
        ui_->clear();
        paths::folders().setupFolder = folders_.path(home + "/KRV-Setup");
        serve(kSetupName, setupBody(5000));
        EXPECT_TRUE(check(base_, [](COPYNEWDLL* d) { d->PBYES(); }));
        ASSERT_EQ(ui_->messages().size(), 1u);
        const std::string shown = text::cp1254ToUtf8(ui_->messages()[0].text);
        EXPECT_EQ(shown, "Current setup file downloaded to " + setupFolder().native() +
                             " directory.\r\nExit the program, reinstall it then continue...\r\n\r\n"
                             "Note: Before the installation, Backup your data...");
        EXPECT_EQ(readFile(localCopy()), setupBody(5000));
    }
}

TEST_F(SetupCheckTest, NoWritesNothingAndClosesTheConnection) {
    serve(kSetupName, setupBody(5000));
    EXPECT_TRUE(check(base_, [](COPYNEWDLL* d) { d->PBNO(); }));
    EXPECT_FALSE(client_->connected());
    EXPECT_FALSE(std::filesystem::exists(setupFolder().fs()));
    EXPECT_EQ(requestsFor(std::string("/") + kSetupName), 1);
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(SetupCheckTest, AFailedDownloadLeavesTheOlderCopyAlone) {
    const struct {
        const char* what;
        const char* prefix;
        std::size_t size;
        std::size_t grownTo;  // the server's file changes before Yes; 0 no
        bool serverEnds;      // the server ends while the download runs (last case)
        const char* said;     // the start of the box's text
    } cases[] = {
        // A file that grew after it was measured: the download stops as
        // soon as it passes the measured size, and says so.
        {"count differs", "", 5000, 6000, false,
         "Internet Error 12003: KRV_Lun27E-setup.exe on the server grew past the 5000 bytes measured before the "
         "download; the download was stopped"},
        // The connection breaks mid-way: a read fails. The slow server
        // sends 300 bytes every 50 ms, to the measure too: ten pieces are
        // plenty to be cut after the second.
        {"connection cut mid-way", "/slow", 3000, 0, true,
         "Internet Error 12030: The connection with the server was ended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        serve(kSetupName, setupBody(c.size));
        ASSERT_TRUE(writeFile(localCopy(), "older copy"));
        int tries = 0;
        if (c.serverEnds) {
            duringDownload_ = [&](COPYNEWDLL*) {
                if (++tries == 2) server_.reset();
            };
        }
        bool copied = true;
        EXPECT_TRUE(check(base_ + c.prefix, [&](COPYNEWDLL* d) {
            if (c.grownTo) serve(kSetupName, setupBody(c.grownTo));
            d->PBYES();
            copied = d->COPIED();
            EXPECT_NE(d->OFTPSTATUS->text(), "File received");
        }));
        duringDownload_ = nullptr;
        EXPECT_FALSE(copied);
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "ERROR");
        // The number with its cause in words.
        EXPECT_EQ(ui_->messages()[0].text.rfind(c.said, 0), 0u) << ui_->messages()[0].text;
        EXPECT_EQ(readFile(localCopy()), "older copy");
        EXPECT_EQ(setupFolderNames(), std::vector<std::string>{kSetupName});
        EXPECT_FALSE(client_->connected());
    }
}

// The download is counted against the length its reply announces: a body
// that ends short of it, or goes on past it, is no whole setup file. The
// measure before it was answered whole; the older copy stays as it was and
// the user is told the file did not come, never to reinstall.
TEST_F(SetupCheckTest, ADownloadOfAnotherSizeThanAnnouncedFails) {
    const struct {
        const char* what;
        const char* prefix;
        const char* said;
    } cases[] = {
        {"shorter", "/later/cut",
         "Internet Error 12030: The connection with the server was ended: the server announced 5000 bytes and "
         "sent 2500"},
        {"longer", "/later/excess",
         "Internet Error 12003: The server sent more bytes than it announced: the server announced 5000 bytes and "
         "sent 6000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        serve(kSetupName, setupBody(5000));
        ASSERT_TRUE(writeFile(localCopy(), "older copy"));
        bool copied = true;
        QString status;
        EXPECT_TRUE(check(base_ + c.prefix, [&](COPYNEWDLL* d) {
            d->PBYES();
            copied = d->COPIED();
            status = d->OFTPSTATUS->text();
        }));
        EXPECT_FALSE(copied);
        EXPECT_NE(status, "File received");
        EXPECT_EQ(requestsFor(std::string(c.prefix) + "/" + kSetupName), 2);  // measured whole, then fetched
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "ERROR");
        EXPECT_EQ(ui_->messages()[0].text, std::string(c.said) + "\r\n" + kSetupNotDownloaded);
        EXPECT_EQ(readFile(localCopy()), "older copy");
        EXPECT_EQ(setupFolderNames(), std::vector<std::string>{kSetupName});
    }
}

TEST_F(SetupCheckTest, AFileInThePlaceOfTheFolderStopsTheDownload) {
    serve(kSetupName, setupBody(5000));
    ASSERT_TRUE(writeFile(setupFolder(), "not a folder"));
    QString status;
    int error = 0;
    EXPECT_TRUE(check(base_, [&](COPYNEWDLL* d) {
        d->PBYES();
        status = d->OFTPSTATUS->text();
        error = client_->ERROR();
    }));
    EXPECT_EQ(error, 12016);
    EXPECT_EQ(status, "Could not receive file KRV_Lun27E-setup.exe");
    EXPECT_EQ(readFile(setupFolder()), "not a folder");
    // Said, with the folder as the user reads it, not closed without a word.
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "The folder " + paths::shown(setupFolder()) +
                                           " cannot be used: a file is in its place\r\nThe setup file is not downloaded ...");
}

// While the download runs, Cancel, Escape and the close box stop it: the
// older copy stays, nothing else is left, and the dialog closes with its
// connection once the download has returned.
TEST_F(SetupCheckTest, CancelEscapeAndCloseStopTheDownload) {
    const struct {
        const char* what;
        std::function<void(COPYNEWDLL*)> act;
    } cases[] = {
        {"Cancel", [](COPYNEWDLL* d) { d->OPBNO->click(); }},
        {"Escape", [](COPYNEWDLL* d) { test::pressKey(d, Qt::Key_Escape); }},
        {"close box", [](COPYNEWDLL* d) { d->close(); }},
    };
    // Sent in small pieces: the download reads it a chunk at a time and acts
    // between chunks, so it is still running when it is stopped, without a
    // server that makes each case wait seconds.
    serve(kSetupName, setupBody(30000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        ASSERT_TRUE(writeFile(localCopy(), "older copy"));
        int tries = 0;
        QString cancelText;
        duringDownload_ = [&](COPYNEWDLL* d) {
            if (++tries != 2) return;
            if (std::string(c.what) == "Cancel") {
                cancelText = d->OPBNO->text();
                d->grab().save(tarvo::gui::pathToQ(tarvo::test::picturePath("copy_new_dll_download")));
            }
            c.act(d);
        };
        bool copied = true;
        QString status;
        bool visibleAfter = true;
        EXPECT_TRUE(check(base_ + "/trickle", [&](COPYNEWDLL* d) {
            d->PBYES();
            copied = d->COPIED();
            status = d->OFTPSTATUS->text();
            visibleAfter = d->isVisible();
        }));
        duringDownload_ = nullptr;
        EXPECT_GE(tries, 2);
        if (std::string(c.what) == "Cancel") {
            EXPECT_EQ(cancelText, "&Cancel");
        }
        EXPECT_FALSE(copied);
        EXPECT_EQ(status, "Download stopped");
        EXPECT_FALSE(visibleAfter);
        EXPECT_TRUE(ui_->messages().empty());
        EXPECT_EQ(readFile(localCopy()), "older copy");
        EXPECT_EQ(setupFolderNames(), std::vector<std::string>{kSetupName});
        EXPECT_FALSE(client_->connected());
    }
}

// The size check's box is the user's to leave: Escape and its close box
// end the check as Stop does, against a server that sends its headers and
// then nothing. The check ends without a word and measures nothing. (The
// server gives up after a few seconds, so a box that ignored them would
// end too, with an error.)
TEST_F(SetupCheckTest, EscapeAndTheCloseBoxEndTheSizeCheck) {
    serve(kSetupName, setupBody(5000));
    test::TestServer bounded("http_server.py", folders_.path("www"), folders_.path("bounded.log"), {"--limit", "4"});
    ASSERT_GT(bounded.port(), 0);
    gui::QtUiService service;
    ui::ScopedService installed(service);
    for (const char* how : {"Escape", "close box"}) {
        SCOPED_TRACE(how);
        QOHTTP client(nullptr, kUpdateClientCaption);
        client.setTimeouts(30000, 30000);
        ASSERT_TRUE(client.CONNECTREMOTE("http://127.0.0.1:" + std::to_string(bounded.port()) + "/stall", "", ""));
        bool left = false;
        QStringList boxes;
        QTimer leaver;
        leaver.setInterval(0);
        QObject::connect(&leaver, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                boxes << box->text();
                box->done(QMessageBox::Ok);
            } else if (auto* wait = qobject_cast<ACTALERT*>(w); wait && !left) {
                left = true;
                if (std::string(how) == "Escape")
                    test::pressKey(wait, Qt::Key_Escape);
                else
                    wait->close();
            }
        });
        leaver.start();
        EXPECT_EQ(client.GETSIZE(kSetupName), std::nullopt);
        leaver.stop();
        EXPECT_TRUE(left);
        EXPECT_EQ(client.ERROR(), net::error::kOperationCancelled);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A size that could not be measured (10^12 bytes announced, 10 kB sent,
// then nothing) is reported with its number and cause; the larger local
// copy is not called up to date, and nothing is offered.
TEST_F(SetupCheckTest, AFailedMeasureIsReportedNeverUpToDate) {
    serve(kSetupName, setupBody(10000));
    ASSERT_TRUE(writeFile(localCopy(), std::string(20000, 'o')));
    client_ = std::make_unique<QOHTTP>(nullptr, kUpdateClientCaption);
    // Bounded even without the size check's own bound.
    client_->setTimeouts(2000, 1000);
    ASSERT_TRUE(client_->CONNECTREMOTE(base_ + "/huge", "", ""));
    test::ModalWatcher watcher([](QWidget* w) { ADD_FAILURE() << "offered: " << w->objectName().toStdString(); });
    GSLOADLIBRARYFROMWEB(kSetupName, *client_);
    EXPECT_EQ(watcher.seen(), 0);
    EXPECT_FALSE(upToDateShown());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "ERROR");
    EXPECT_EQ(ui_->messages()[0].text.rfind("Internet Error 12003: KRV_Lun27E-setup.exe on the server is larger than ", 0),
              0u)
        << ui_->messages()[0].text;
    EXPECT_EQ(readFile(localCopy()), std::string(20000, 'o'));
}

}  // namespace
}  // namespace tarvo
