#pragma once
// The picture and the picture folder of a photo receipt: the folders the
// studio has used (`AMakan`), the folders the picture dialogs start in, the
// place of the full-size viewer on the screen and the bitmap it saves.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// What a receipt keeps of its picture: the file's full path (`afish.pic`),
// the picture as it was read, and the folder of its pictures and attachments
// (`afish.makan`).
struct ReceiptPicture {
  QString path;
  QImage picture;
  QString folder;
};

// The folders of `AMakan`, each once, in order.
QStringList pictureFolders(Database& db);
// Keeps a confirmed folder for the folder list: an empty one or one already
// kept is not written; a failing write changes nothing and is not reported.
void rememberPictureFolder(Database& db, const QString& folder);

// Whether a receipt can keep the path of a picture file (`afish.pic`).
bool picturePathFits(const QString& path);
// The picture of a file, none when the file is missing or no picture, and
// none of one of the books' files or of what is no plain file (a FIFO would
// hang the program), which is never opened (a receipt's stored path may name
// one): a reader the user asked for says why first (refuseFile,
// foundation/picked_files.h).
QImage readPicture(const QString& path);
// The folder of a file's path; empty for an empty path.
QString folderOfFile(const QString& path);

// Why a folder cannot be opened in the file browser: no folder typed, or no
// such folder on this computer. None when it can.
std::optional<QString> pictureFolderRefusal(const QString& folder);

// Where the open-picture dialog starts ([frmopenpic] path of the program's
// ini file) and the viewer's save dialog ([frmpic] path); empty lets the
// dialog start in the user's documents folder. Each close writes the folder
// of the last file chosen there, empty when none was.
QString pictureOpenFolder();
void writePictureOpenFolder(const QString& lastFile);
QString pictureSaveFolder();
void writePictureSaveFolder(const QString& lastFile);

// The viewer's corner: centred on the screen's area (halves cut towards
// zero), at the area's edge on an axis where the window is larger.
QPoint viewerTopLeft(const QSize& window, const QRect& screen);

// The file name a picture is saved under: ".bmp" added unless the name ends
// with it.
QString bitmapFileName(const QString& chosen);
// Writes the picture as a Windows bitmap, exported as every file the program
// exports is (foundation/exported_files.h), so a failed write leaves an
// earlier file whole. Throws AppError with the file's error when it cannot be
// written.
void saveBitmap(const QImage& picture, const QString& path);
