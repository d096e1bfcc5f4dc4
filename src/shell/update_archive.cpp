/*
 * Checks an update archive against its signature and hands out its entries, with the small file
 * helpers that unpacking needs. The signature covers a short text built from the version and the
 * archive's hash, so the archive is hashed first and that text is verified. Reading goes through
 * the archive twice: all names are judged before the first entry is given out. Failures of the
 * signature side come back as empty or false, those of reading, deleting and making folders as
 * AppError.
 */
#include "shell/update_archive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <zip.h>

#include "foundation/db/database.h"
#include "foundation/signature.h"
#include "foundation/text/bidi_text.h"
#include "shell/online_texts.h"

using namespace onlinetext;

// The signer must build the same bytes: toHex() gives 64 lower-case digits, and both line breaks
// count. As the version is part of the text, a signature made for one version does not verify for
// another.
QByteArray updateSignedText(const QString& versionText, const QByteArray& archiveSha256) {
  return QByteArrayLiteral("daftar update\n") + versionText.toUtf8() + '\n' + archiveSha256.toHex() + '\n';
}

// Hashes through the device, so the archive is not held in memory whole. Even an empty file has a
// 32-byte digest, so an empty result can only mean a failure.
QByteArray fileSha256(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&f)) return {};
  return hash.result();
}

bool archiveSignatureOk(const QString& archivePath, const QString& versionText, const QString& signatureBase64,
                        const QByteArray& publicKey) {
  const QByteArray sha = fileSha256(archivePath);
  if (sha.isEmpty() || signatureBase64.trimmed().isEmpty()) return false;
  const auto signature = QByteArray::fromBase64Encoding(signatureBase64.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
  if (!signature) return false;
  return verifyEd25519(publicKey, updateSignedText(versionText, sha), *signature);
}

QString safeEntryPath(const QString& entryName) {
  QString name = entryName;
  // Backslashes are turned first, so that a ".." between them is found as a part too. For example
  // "a\.\b//c/" becomes "a/./b//c/", loses its "." and its empty part, and comes out as "a/b/c/".
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (name.isEmpty() || name.startsWith(QLatin1Char('/'))) return {};
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  if (drive.match(name).hasMatch()) return {};
  const bool folder = name.endsWith(QLatin1Char('/'));
  QStringList parts;
  for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (part == QLatin1String("..") || part.contains(QChar(0))) return {};
    if (part == QLatin1String(".")) continue;
    parts << part;
  }
  if (parts.isEmpty()) return {};
  return parts.join(QLatin1Char('/')) + (folder ? QStringLiteral("/") : QString());
}

namespace {
struct ZipHandle {
  zip_t* z = nullptr;
  // Discarding closes the archive without writing to it, also when a throw leaves readArchive().
  ~ZipHandle() {
    if (z) zip_discard(z);
  }
};
}  // namespace

void readArchive(const QString& archivePath, const std::function<void(const ArchiveEntry&)>& each) {
  ZipHandle zip;
  int error = 0;
  zip.z = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
  if (!zip.z) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    const QString reason = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    throw AppError(fileErrorText(archivePath, reason));
  }
  const zip_int64_t count = zip_get_num_entries(zip.z, 0);
  QStringList paths;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(zip.z, static_cast<zip_uint64_t>(i), 0);
    const QString name = raw ? QString::fromUtf8(raw) : QString();
    // A name that libzip cannot give is left empty and is refused here like a path that leaves the
    // folder.
    const QString path = safeEntryPath(name);
    if (path.isEmpty()) throw AppError(badEntryName() + ltrIsolate(name));
    paths << path;
  }
  for (zip_int64_t i = 0; i < count; ++i) {
    ArchiveEntry entry;
    entry.path = paths[static_cast<int>(i)];
    entry.folder = entry.path.endsWith(QLatin1Char('/'));
    if (!entry.folder) {
      zip_stat_t st;
      zip_stat_init(&st);
      zip_file_t* file = nullptr;
      if (zip_stat_index(zip.z, static_cast<zip_uint64_t>(i), 0, &st) == 0)
        file = zip_fopen_index(zip.z, static_cast<zip_uint64_t>(i), 0);
      if (!file) throw AppError(fileErrorText(archivePath, QString::fromUtf8(zip_strerror(zip.z))));
      QByteArray bytes;
      char buffer[65536];
      zip_int64_t n;
      while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<qsizetype>(n));
      const bool readOk = n == 0;
      // The reason is fetched before zip_fclose() frees the file it belongs to.
      const QString reason = QString::fromUtf8(zip_file_strerror(file));
      zip_fclose(file);
      if (!readOk) throw AppError(fileErrorText(archivePath, reason));
      entry.bytes = bytes;
    }
    each(entry);
  }
}

void clearDirFiles(const QString& folder) {
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!QFile::remove(path)) throw AppError(fileDeleteError() + ltrIsolate(path));
  }
}

void createDirectory(const QString& folder) {
  // mkpath() also succeeds when the folder is already there, so callers need not ask first.
  if (!QDir().mkpath(folder)) throw AppError(folderError() + ltrIsolate(folder));
}
