#pragma once
// The picture of a photo receipt: ReceiptPictureDialog, the archive dialog
// in which the user picks or removes the receipt's picture and chooses the
// folder of its pictures and attachments; PictureViewer, the picture at full
// size, which saves it as a bitmap file. The receipt windows and the receipts
// list reach both through editReceiptPicture and showPicture.

#include <QDialog>
#include <QImage>
#include <QUrl>
#include <functional>

#include "photo/receipt_pictures.h"

class Database;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

class ReceiptPictureDialog : public QDialog {
  Q_OBJECT
 public:
  ReceiptPictureDialog(Database& db, const ReceiptPicture& picture, QWidget* parent = nullptr);

  // "انتخاب عكس": a picture file chosen in the open dialog becomes the
  // receipt's; an empty folder box takes the file's folder.
  void choosePicture();
  // Takes a chosen file as the open dialog gives it.
  void takePictureFile(const QString& file);
  // "حذف عكس": no picture, no path.
  void removePicture();
  // "نمايش عکس": the picture read again from its path.
  void reloadPicture();
  // "مشاهده مسير عکس".
  void showPath();
  // The folder in the file browser.
  void openFolder();
  // OK: the folder typed is kept for the folder list, then the dialog closes.
  void confirm();

  // What the dialog holds: after OK, the receipt's new picture.
  ReceiptPicture picture() const;

  QLabel* Image1 = nullptr;
  QPushButton* btnassignimg = nullptr;
  QPushButton* btndelimg = nullptr;
  QAction* N1 = nullptr;
  QAction* N3 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cmbmakan = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QPushButton* BitBtn1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void showThumbnail();

  Database& db_;
  QString path_;
  QImage picture_;
  QString openFolder_;  // where the open dialog starts
  QString lastChosen_;  // the last file chosen there
};

// The picture at full size: its window as large as the picture (at most the
// screen, with scroll bars beyond), centred, at the screen's corner when
// larger; its menu item "ذخيره" saves it as a bitmap file.
class PictureViewer : public QDialog {
  Q_OBJECT
 public:
  explicit PictureViewer(const QImage& picture, QWidget* parent = nullptr);

  // "ذخيره": the save dialog, then the bitmap.
  void save();
  // Writes the picture under the name chosen (".bmp" added when missing).
  void saveAs(const QString& chosen);

  QLabel* Image1 = nullptr;
  QAction* N1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QImage picture_;
  QString lastSaved_;
};

// The archive dialog on the receipt's picture and folder; true after OK, with
// `picture` changed to what the user left in it.
bool editReceiptPicture(Database& db, ReceiptPicture& picture, QWidget* parent = nullptr);
// The picture at full size, modally; nothing for no picture.
void showPicture(const QImage& picture, QWidget* parent = nullptr);
// Opens a receipt's folder in the file browser when it is a folder of this
// computer; else tells why (`noFolderText` when none was typed).
void openPictureFolder(const QString& folder, const QString& noFolderText, QWidget* parent = nullptr);
// Tests see the folder the browser would open instead of a browser.
void overridePictureFolderOpener(std::function<void(const QUrl&)> opener);
