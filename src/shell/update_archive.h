#pragma once
// The update archive: its signature and its entries. A zip archive is read
// with libzip; every entry must stay inside the folder it is unpacked into.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The text the publisher signs: the version text and the archive's SHA-256,
//   "daftar update\n" + version + "\n" + hex SHA-256 of the archive + "\n".
QByteArray updateSignedText(const QString& versionText, const QByteArray& archiveSha256);
// The SHA-256 of a file; empty when it cannot be read.
QByteArray fileSha256(const QString& path);
// Whether the archive file is signed (base64 `signatureBase64`) for this
// version under `publicKey`.
bool archiveSignatureOk(const QString& archivePath, const QString& versionText, const QString& signatureBase64,
                        const QByteArray& publicKey);

// The relative path of an entry with "/" between its parts, or empty when the
// entry would leave its folder (an absolute path, a drive letter, a ".."
// part). A folder entry ends with "/".
QString safeEntryPath(const QString& entryName);

struct ArchiveEntry {
  QString path;      // safeEntryPath of the name
  bool folder = false;
  QByteArray bytes;  // the uncompressed content of a file entry
};
// Reads every entry in archive order and gives it to `each`. Throws AppError
// with the reason when the archive cannot be read or an entry would leave its
// folder (nothing has been given then: the names are checked first).
void readArchive(const QString& archivePath, const std::function<void(const ArchiveEntry&)>& each);

// Deletes every file of `folder` and of its subfolders; the folders stay.
// Throws AppError "خطا در حذف فایل" with the path.
void clearDirFiles(const QString& folder);
// Makes the folder and its parents; throws AppError "خطا در ایجاد پوشه".
void createDirectory(const QString& folder);
