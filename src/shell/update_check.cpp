/*
 * Takes an update from the service's version list to the program folder in separate steps that
 * meet in updateInfo.ini. A check compares version numbers and opens the download window with an
 * offer; the download verifies the archive, unpacks it and records folder, version, archive path
 * and signature. The installer later starts from that record alone, verifies the archive again and
 * compares the unpacked files with it before it copies. Versions are compared as whole numbers,
 * but their original text is carried along, because the signature covers the text.
 */
#include "shell/update_check.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>
#include <limits>
#include <optional>

#include "foundation/db/database.h"
#include "foundation/db/judged_files.h"
#include "foundation/http_client.h"
#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"
#include "shell/maintenance.h"
#include "shell/online_service.h"
#include "shell/online_texts.h"
#include "shell/update_archive.h"

using namespace onlinetext;

namespace {
const QString kGen = QStringLiteral("gen");
// Not constants, because setUpdateReadTimeouts() replaces them; each request reads the value
// current when its client is made.
int kListTimeoutMs = 80000;
int kDownloadTimeoutMs = 100000;

QString updateInfoFile(const QString& folder) { return QDir(folder).filePath(QStringLiteral("updateInfo.ini")); }

// A version is a number of the program's form (12.64) written as ten
// thousandths: finite, not negative, and within an int.
std::optional<int> roundVersionNumber(double value) {
  // Scaling makes versions comparable as whole numbers: 12.64 becomes 126400 and 12.65 becomes
  // 126500. Rounding takes away the small error that the binary fraction leaves. The finite test
  // must precede the cast, since converting NaN or a value out of range to int is undefined.
  const double rounded = std::nearbyint(value * 10000.0);
  if (!std::isfinite(rounded) || rounded < 0 || rounded > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(rounded);
}

// The service's version: text and number. Throws AppError when the list
// cannot be read or holds no number.
int fetchServiceVersion(QString* text) {
  const HttpReply reply = HttpClient(kListTimeoutMs).get(QUrl(onlineAddresses().updateList));
  if (!reply.ok) throw AppError(ltrIsolate(reply.error));
  *text = QString::fromUtf8(reply.body).trimmed();
  bool ok = false;
  // The caller's text is already set here and goes on into the offer as it stands. "12.64" and
  // "12.640" give the same number but different signed texts, so the text must not be rebuilt from
  // the number.
  const int number = updateVersionNumber(*text, &ok);
  // The body may be a whole page instead of a version, so the message quotes no more than 80
  // characters of it.
  if (!ok) throw AppError(notAVersion() + ltrIsolate(text->left(80)));
  return number;
}

UpdateOffer fetchOffer(const QString& versionText) {
  const HttpReply reply = HttpClient(kListTimeoutMs).get(QUrl(onlineAddresses().updateDetails));
  if (!reply.ok) throw AppError(ltrIsolate(reply.error));
  return parseUpdateDetails(QStringDecoder(QStringDecoder::Utf8).decode(reply.body), versionText);
}

void openDownloadWindow(const UpdateOffer& offer) { WindowRegistry::open(kDownloadUpdateWindow, offer); }
}  // namespace

void setUpdateReadTimeouts(int listMs, int downloadMs) {
  kListTimeoutMs = listMs;
  kDownloadTimeoutMs = downloadMs;
}

int updateVersionNumber(const QString& text, bool* ok) {
  // Success is assumed first and taken back at the end, where both a text that is no number and a
  // number out of range arrive. A valid "0" also gives 0, so callers that must tell the two apart
  // need `ok`.
  if (ok) *ok = true;
  try {
    if (const std::optional<int> number = roundVersionNumber(toFloat(text))) return *number;
  } catch (const ConversionError&) {
  }
  if (ok) *ok = false;
  return 0;
}

QString lastDownloadedVersion() {
  return IniFile::read(updateInfoFile(dataFolder()), kGen, QStringLiteral("lastDownloadedVersion"), QStringLiteral("0"));
}

UpdateOffer parseUpdateDetails(const QString& detailsText, const QString& versionText) {
  // IniFile is given a path here, so the text goes through a file, which must be committed before
  // it is read. Each call replaces the file of the one before.
  const QString path = dataPath(QStringLiteral("tmp_auto_up.txt"));
  JudgedSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(detailsText.toUtf8()) < 0 || !f.commit())
    throw AppError(fileErrorText(path, f.errorString()));
  const IniFile ini(path);
  UpdateOffer offer;
  offer.versionText = versionText;
  offer.archiveUrl = ini.readString(kGen, QStringLiteral("fullDLPath")).trimmed();
  offer.signature = ini.readString(kGen, QStringLiteral("signature")).trimmed();
  // Counting stops at the first gap: with f1, f2 and f4 present the offer has two notes.
  for (int n = 1; ini.hasKey(QStringLiteral("features"), QStringLiteral("f%1").arg(n)); ++n)
    offer.notes << ini.readString(QStringLiteral("features"), QStringLiteral("f%1").arg(n));
  return offer;
}

void autoCheckUpdates() {
  try {
    if (!checkInternetConnectivity()) return;
    bool ok = false;
    const int downloaded = updateVersionNumber(lastDownloadedVersion(), &ok);
    QString text;
    const int service = fetchServiceVersion(&text);
    // A version already downloaded is not offered again: with the program at 126400 and both the
    // record and the service at 126500, the check ends here. A record that cannot be read as a
    // version counts as 0, so only the program's own version then decides.
    if (service <= programVersionNumber() || service <= (ok ? downloaded : 0)) return;
    if (!ask(updateCaption(), newerVersionAsk())) return;
    // The details are fetched only after the user agrees, so a refusal costs no second request.
    openDownloadWindow(fetchOffer(text));
  } catch (const std::exception&) {
    // The automatic check ends silently.
  }
}

void manualCheckUpdates() {
  try {
    QString text;
    const int service = fetchServiceVersion(&text);
    if (service > programVersionNumber())
      openDownloadWindow(fetchOffer(text));
    else
      inform(updateCaption(), latestInUse());
  } catch (const AppError& e) {
    inform(updateCaption(), updateError() + e.text());
  } catch (const std::exception& e) {
    inform(updateCaption(), updateError() + QString::fromUtf8(e.what()));
  }
}

// ---------------------------------------------------------------- download

QString archiveFileName(const QString& archiveUrl) {
  // Without a "/" lastIndexOf() gives -1 and the whole text is taken as the name.
  const QString name = archiveUrl.mid(archiveUrl.lastIndexOf(QLatin1Char('/')) + 1);
  // The name becomes part of local paths, so it needs at least one character before ".zip" and
  // must hold no separator, leading dot or leftover of a query or fragment. "upd1265.zip" passes,
  // while ".zip" and "a.zip?b.zip" give an empty result.
  if (name.size() <= 4 || !name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) || name.contains(QLatin1Char('\\')) ||
      name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('?')) || name.contains(QLatin1Char('#')))
    return {};
  return name;
}

// Cuts the last four characters, so the name must have passed archiveFileName(). The closing "/"
// matters, because entry paths are appended to the result directly.
QString unpackFolderFor(const QString& archiveName) {
  return dataPath(QStringLiteral("updates/") + archiveName.left(archiveName.size() - 4) + QLatin1Char('/'));
}

namespace {
void writeWholeFile(const QString& path, const QByteArray& bytes) {
  JudgedSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw AppError(fileErrorText(path, f.errorString()));
}

// Unpacks the checked archive and records it (unzipDownloaded).
void unpackAndRecord(const QString& archivePath, const QString& archiveName, const UpdateOffer& offer) {
  try {
    const QString folder = unpackFolderFor(archiveName);
    // Every name is checked before anything is written.
    readArchive(archivePath, [](const ArchiveEntry&) {});
    // The dry pass above has also uncompressed every entry, so a damaged archive fails before the
    // files of an earlier unpack are deleted.
    if (QFileInfo(folder).isDir())
      clearDirFiles(folder);
    else
      createDirectory(folder);
    readArchive(archivePath, [&folder](const ArchiveEntry& entry) {
      if (entry.folder) return;
      const QString target = folder + entry.path;
      createDirectory(QFileInfo(target).absolutePath());
      writeWholeFile(target, entry.bytes);
    });
    QByteArray notes;
    for (const QString& line : offer.notes) notes += line.toUtf8() + "\r\n";
    writeWholeFile(dataPath(QStringLiteral("updates/latest_updates.txt")), notes);
    // The record is written after all the files, so a failure while unpacking does not announce
    // the new version as downloaded. The archive path and signature are kept because the installer
    // verifies them again.
    IniFile ini(updateInfoFile(dataFolder()));
    ini.writeString(kGen, QStringLiteral("lastFolderName"), folder);
    ini.writeString(kGen, QStringLiteral("lastDownloadedVersion"), offer.versionText);
    ini.writeString(kGen, QStringLiteral("lastArchive"), archivePath);
    ini.writeString(kGen, QStringLiteral("lastSignature"), offer.signature);
    ini.save();
  } catch (const AppError& e) {
    throw AppError(unzipError() + e.text());
  }
}
}  // namespace

void downloadUpdate(const UpdateOffer& offer, const std::function<void(qint64, qint64)>& progress) {
  const QString name = archiveFileName(offer.archiveUrl);
  if (name.isEmpty()) throw AppError(badArchiveName() + ltrIsolate(offer.archiveUrl));
  createDirectory(dataPath(QStringLiteral("updates")));
  const QString archivePath = dataPath(QStringLiteral("updates/") + name);
  // The download goes to a file of its own; only a whole, signed archive
  // takes the archive's name.
  const QString partPath = archivePath + QStringLiteral(".part");
  JudgedFile part(partPath);
  if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw AppError(fileErrorText(partPath, part.errorString()));
  const HttpReply reply = HttpClient(kDownloadTimeoutMs).download(QUrl(offer.archiveUrl), part, progress);
  // Closing flushes what is still buffered; the signature check opens the file by its path and
  // must see all of it.
  part.close();
  try {
    const bool answered = reply.status >= 200 && reply.status <= 299;
    // A successful status with too few bytes is told as an incomplete download, before the general
    // error can hide it: 600 of 1000 expected bytes end here. Other failures keep the client's own
    // text.
    if (answered && reply.expected >= 0 && reply.received < reply.expected) throw AppError(incompleteDownload());
    if (!reply.ok) throw AppError(ltrIsolate(reply.error));
    // A negative `expected` means that no length is known, so completeness cannot be shown and the
    // download is refused.
    if (reply.expected < 0 || reply.received != reply.expected) throw AppError(incompleteDownload());
    if (!archiveSignatureOk(partPath, offer.versionText, offer.signature, updatePublicKey()))
      throw AppError(badSignature());
    // QFile::rename() does not replace an existing file, so an archive of the same name has to go
    // first. It is removed only after the new one has passed its checks.
    QFile::remove(archivePath);
    if (!QFile::rename(partPath, archivePath)) throw AppError(fileErrorText(archivePath, part.errorString()));
  } catch (...) {
    QFile::remove(partPath);
    throw;
  }
  // Outside the try block, so a failed unpack leaves the verified archive in place.
  unpackAndRecord(archivePath, name, offer);
}

// ---------------------------------------------------------------- install window

QStringList installMemoLines() {
  QStringList lines{newVersionLine() + lastDownloadedVersion(), dashesLine()};
  JudgedFile notes(dataPath(QStringLiteral("updates/latest_updates.txt")));
  if (notes.open(QIODevice::ReadOnly)) {
    lines << latestChanges();
    // The notes were written with "\r\n" after each. "a\r\nb\r\n" splits into "a\r", "b\r" and an
    // empty piece; the first two lose their "\r" and the last is dropped below.
    const QString text = QString::fromUtf8(notes.readAll());
    for (QString line : text.split(QLatin1Char('\n'))) {
      if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
      lines << notePrefix() + line;
    }
    // The last line break ends the last note; it starts none.
    if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
  }
  return lines;
}

// ---------------------------------------------------------------- the updater

namespace {
// Whether the program folder takes new files (a folder of the system's
// packages does not).
bool folderWritable(const QString& folder) {
  QFile probe(QDir(folder).filePath(QStringLiteral(".daftar-update-probe")));
  // Creating a file is the test itself, which also covers causes that permission bits do not show,
  // such as a read-only mount.
  if (!probe.open(QIODevice::WriteOnly)) return false;
  probe.close();
  probe.remove();
  return true;
}
}  // namespace

InstallOutcome installDownloadedUpdate(const QString& dataFolder, const QString& programFolder,
                                       const QByteArray& publicKey) {
  InstallOutcome out;
  const IniFile ini(updateInfoFile(dataFolder));
  out.version = ini.readString(kGen, QStringLiteral("lastDownloadedVersion"), QStringLiteral("0"));
  const QString folder = ini.readString(kGen, QStringLiteral("lastFolderName"));
  const QString archive = ini.readString(kGen, QStringLiteral("lastArchive"));
  const QString signature = ini.readString(kGen, QStringLiteral("lastSignature"));
  const QString where = updateLiesIn() + ltrIsolate(folder.isEmpty() ? QDir(dataFolder).filePath(QStringLiteral("updates")) : folder);
  // Each refusal goes through here, so the message always ends with the place where the update
  // lies.
  auto refuse = [&](const QString& reason) {
    out.ok = false;
    out.message = updaterNotInstalled() + reason + where;
    return out;
  };
  bool versionOk = false;
  updateVersionNumber(out.version, &versionOk);
  // The version text becomes part of the marker's file name, so it must read as a version and hold
  // no path separator. A missing record gives "0", which is a valid version; the empty folder and
  // archive entries stop that case.
  if (folder.isEmpty() || archive.isEmpty() || !QFileInfo(folder).isDir() || !versionOk ||
      out.version.contains(QLatin1Char('/')) || out.version.contains(QLatin1Char('\\')))
    return refuse(nothingToInstall());
  if (!archiveSignatureOk(archive, out.version, signature, publicKey)) return refuse(badSignature());
  // Every file unpacked must be the archive's own, as signed.
  QList<ArchiveEntry> files;
  try {
    readArchive(archive, [&](const ArchiveEntry& entry) {
      if (entry.folder) return;
      QFile f(QDir(folder).filePath(entry.path));
      // A missing unpacked file is refused in the same way as one whose content differs.
      if (!f.open(QIODevice::ReadOnly) || f.readAll() != entry.bytes) throw AppError(fileChanged() + ltrIsolate(entry.path));
      // The archive's bytes are kept in memory, and the copying below writes these rather than
      // reading the unpacked files again.
      files << entry;
    });
  } catch (const AppError& e) {
    return refuse(e.text());
  }
  if (!folderWritable(programFolder)) return refuse(systemWideInstall());
  // Every file is written beside its target first; only when all are there
  // do they take their places.
  const QString staged = QStringLiteral(".daftar-new");
  QStringList written;
  auto unstage = [&] {
    for (const QString& path : std::as_const(written)) QFile::remove(path);
  };
  for (const ArchiveEntry& entry : std::as_const(files)) {
    const QString target = QDir(programFolder).filePath(entry.path);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The staged file lies in the target's own folder, so the later rename stays on one file
    // system. If mkpath() failed, it shows here as a file that cannot be opened.
    QFile f(target + staged);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(entry.bytes) != entry.bytes.size()) {
      const QString reason = f.errorString();
      f.close();
      // The failed file is listed too, as it may exist in part and must be removed with the
      // others.
      written << target + staged;
      unstage();
      return refuse(copyFailed() + fileErrorText(target, reason));
    }
    f.close();
    written << target + staged;
    // A program file stays runnable; nothing else becomes so.
    if (QFileInfo(target).isExecutable())
      f.setPermissions(QFileInfo(target).permissions());
  }
  for (const ArchiveEntry& entry : std::as_const(files)) {
    const QString target = QDir(programFolder).filePath(entry.path);
    // The old file is removed because QFile::rename() refuses an existing target.
    QFile::remove(target);
    if (!QFile::rename(target + staged, target)) {
      // Staged names already moved into place no longer exist, so removing them again does
      // nothing.
      unstage();
      return refuse(copyFailed() + ltrIsolate(target));
    }
  }
  // The marker last: a folder without it was left by an incomplete update.
  QFile marker(QDir(programFolder).filePath(QStringLiteral("v") + out.version + QStringLiteral(".sad")));
  if (!marker.open(QIODevice::WriteOnly)) return refuse(copyFailed() + fileErrorText(marker.fileName(), marker.errorString()));
  marker.close();
  out.ok = true;
  out.message = updateInstalled() + out.version;
  return out;
}
