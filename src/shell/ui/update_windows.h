#pragma once
// The update's windows: the download window (`TfrmAutoDownload`), which
// downloads, checks and unpacks one update while it shows its progress, and
// the install question at start-up (`TfrmInstallUpdate`).

#include <QDialog>
#include <QWidget>

#include "shell/update_check.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class DownloadUpdateWindow : public QWidget {
  Q_OBJECT
 public:
  explicit DownloadUpdateWindow(QWidget* mainWindow = nullptr);

  // Downloads, unpacks and records the offer; the window shows.
  void startingDownload(const UpdateOffer& offer);
  // The one download window open, if any.
  static DownloadUpdateWindow* current();

  QWidget* pnlDownload;
  QLabel* lblProgress;
  QProgressBar* ProgressBar1;
  QWidget* pnlSuccess;
  QWidget* pnlError;
  QLabel* lblErrorMess;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* mainWindow_;
};

class InstallUpdateWindow : public QDialog {
  Q_OBJECT
 public:
  explicit InstallUpdateWindow(QWidget* parent = nullptr);
  // Shows the question; true for "install now".
  static bool askInstall();

  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPlainTextEdit* Memo1;
};
