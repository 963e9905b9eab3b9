#pragma once
// "Software Update Detected": offers the newer setup file and downloads it
// into the local setup folder under a progress bar (downloadSetupFile).
//
//   COPYNEWDLL dialog(owner);
//   dialog.DLL(name); dialog.HTTP(&client); dialog.FILESIZE(size);
//   dialog.exec();          // Yes downloads, No closes; COPIED() tells
//
// Whichever way the dialog ends, it closes the client's connection
// (ENDDIALOG). While the download runs, Yes is disabled and No becomes
// Cancel: Cancel, Escape and the close box stop the download (at once, even
// while a read waits for the server), and the dialog closes when the
// download has returned, so the connection is never pulled from under a
// read.
#include <QDialog>
#include <cstdint>
#include <string>

#include "foundation/setup_download.h"

class QCloseEvent;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tarvo {

class QOHTTP;

class COPYNEWDLL : public QDialog, private DownloadView {
    Q_OBJECT
public:
    explicit COPYNEWDLL(QWidget* owner = nullptr);

    QLabel* OFTDLL = nullptr;            // 100 the question, later "Copying ..."
    QPushButton* OPBYES = nullptr;       // 101 "&Yes"
    QPushButton* OPBNO = nullptr;        // 102 "&No"
    QLabel* OFTDOWNLOADSITE = nullptr;   // 103 the update address
    QLabel* OFTPSTATUS = nullptr;        // 104 status line, hidden at first
    QProgressBar* OFTPBAR = nullptr;     // 105 progress, hidden at first

    // The file name (no folder); puts the question into FTDLL.
    void DLL(const std::string& fileName);
    // The connected client the download reads through (not owned).
    void HTTP(QOHTTP* client) { http_ = client; }
    // The measured remote size.
    void FILESIZE(std::uint32_t size) { fileSize_ = size; }
    // The status line's text.
    void FTPSTATUS(const std::string& text);
    // True after a download that received the file.
    bool COPIED() const { return copied_; }

    // The download into the setup folder; true when the file was received.
    bool GETLOWLEVEL();
    // Closes the client's connection, then the dialog.
    void ENDDIALOG();

public slots:
    void PBYES();
    void PBNO();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void POSTINIT();

    // DownloadView
    void setStatus(const std::string& text) override { FTPSTATUS(text); }
    void showStatus() override;
    void setBarRange(int low, int high) override;
    void setBarPosition(int position) override;
    void stepBar() override;
    void showBar(bool shown) override;
    ui::Owner owner() override { return static_cast<QWidget*>(this); }
    bool stopAsked() override { return stopAsked_; }
    // Cancel, Escape or the close box while the download runs.
    void stopDownload();

    std::string dll_;
    QOHTTP* http_ = nullptr;
    std::uint32_t fileSize_ = 0;
    bool copied_ = false;
    bool downloading_ = false;
    bool stopAsked_ = false;
};

}  // namespace tarvo
