#pragma once
// The update: the check against the service's update list, the download of
// the archive with its signature check, the unpack into the data folder's
// `updates/` and the record in `updateInfo.ini`; the install window's text;
// and the updater's own install into the program folder.
//
// Nothing downloaded is unpacked, copied or run unless its Ed25519 signature
// (over the archive and its version text, given in the details file as
// [gen] `signature`) verifies against the key built into the program; the
// updater checks it again before it copies. The automatic check only asks:
// the download asks first, the install asks at the next start.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/window_registry.h"

// ---- version numbers
// A version text as a whole number (toFloat x 10000, halves to even); false
// in `ok` (and 0) when the text is no number or no version: negative, or
// past an int as ten thousandths (above 214748.3647).
int updateVersionNumber(const QString& text, bool* ok = nullptr);
// The version of the update recorded as downloaded ("0" when none).
QString lastDownloadedVersion();

// ---- the details file
struct UpdateOffer {
  QString versionText;  // as the update list gave it
  QString archiveUrl;   // [gen] fullDLPath
  QStringList notes;    // [features] f1, f2, ... up to the first missing one
  QString signature;    // [gen] signature, base64
};
// Saves the text as tmp_auto_up.txt in the data folder and reads it.
UpdateOffer parseUpdateDetails(const QString& detailsText, const QString& versionText);

// The download window, given an offer: shown, it downloads and tells the
// outcome. The shell's windows provide it.
inline const WindowKey<void(const UpdateOffer&)> kDownloadUpdateWindow{"shell.downloadUpdate"};

// ---- the checks
// The automatic check (800 s after start, when `vAutoDLInstall` is on): the
// service's version, then the question; silent on any failure.
void autoCheckUpdates();
// The manual check: no question, no regard to what was downloaded before;
// a failure is told.
void manualCheckUpdates();

// The read time-outs of the list and details (80 s) and of the archive
// (100 s); the tests shorten them.
void setUpdateReadTimeouts(int listMs, int downloadMs);

// ---- the download
// The archive's file name from its address (after the last "/"); empty when
// it is no plain ".zip" file name.
QString archiveFileName(const QString& archiveUrl);
// Downloads the offer into `updates/`, checks the signature, unpacks and
// records it. `progress` gets (received, expected). Throws AppError with the
// text the error panel shows; nothing is recorded or unpacked then.
void downloadUpdate(const UpdateOffer& offer, const std::function<void(qint64, qint64)>& progress = {});
// The folder the archive unpacks into ("updates/upd1265/").
QString unpackFolderFor(const QString& archiveName);

// ---- the install window
// Its memo: the version line, the dashes, then (when latest_updates.txt is
// there) the heading and every note after "* ".
QStringList installMemoLines();

// ---- the updater
struct InstallOutcome {
  bool ok = false;
  QString message;  // what the user reads
  QString version;
};
// Installs the update recorded in `dataFolder`'s updateInfo.ini into
// `programFolder`: the archive's signature again, every unpacked file the
// archive's own, the folder writable; then the files are copied in and the
// version marker written last. Changes nothing on a failure, and says where
// the update lies.
InstallOutcome installDownloadedUpdate(const QString& dataFolder, const QString& programFolder,
                                       const QByteArray& publicKey);
