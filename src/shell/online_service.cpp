/*
 * Builds the service and update addresses once and keeps them in a global for the run. The service
 * address comes first, because the default pages are built on it; entries of the second ini file
 * then replace single pages. An edition that needs its own pages must initialize before the first
 * read, since a read without it settles on the ordinary edition.
 */
#include "shell/online_service.h"

#include "foundation/http_client.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"

namespace {
OnlineAddresses gOnlineAddresses;
bool gOnlineAddressesRead = false;
QByteArray gUpdateKeyForTests;

const QString kGeneral = QStringLiteral("general");

// Paths are appended by plain joining, so the slash must be there: "a/b" becomes "a/b/", and
// "a/b/" stays.
QString withSlash(QString address) {
  address = address.trimmed();
  if (!address.endsWith(QLatin1Char('/'))) address += QLatin1Char('/');
  return address;
}

QString serviceFromFile() {
  const QString address = IniFile::read(dataPath(QStringLiteral("webService.ini")), kGeneral, QStringLiteral("address"));
  // A blank entry counts as no entry; otherwise withSlash would turn it into a bare "/".
  return withSlash(address.trimmed().isEmpty() ? defaultServiceAddress() : address);
}
}  // namespace

QString defaultServiceAddress() { return QStringLiteral("https://service.daftar.invalid/"); }

void editionPages(bool photoStudio, const QString& service, QString* updatePage, QString* updateList,
                  QString* updateDetails) {
  *updatePage = service + (photoStudio ? QStringLiteral("upPhoto.html") : QStringLiteral("upBuySell.html"));
  *updateList = service + (photoStudio ? QStringLiteral("updates/updatelists_photo.htm")
                                       : QStringLiteral("updates/updatelists.htm"));
  *updateDetails = service + (photoStudio ? QStringLiteral("updates/last_ver_det_photo.txt")
                                          : QStringLiteral("updates/last_ver_det.txt"));
}

const OnlineAddresses& initializeOnlineAddresses(bool photoStudio) {
  OnlineAddresses a;
  a.service = serviceFromFile();
  QString page, list;
  // The page and list go into locals because they only serve as defaults below. The details
  // address has no ini entry and is final here.
  editionPages(photoStudio, a.service, &page, &list, &a.updateDetails);
  const IniFile ini(dataPath(QStringLiteral("webUpdatePaths.ini")));
  a.supportPage = ini.readString(kGeneral, QStringLiteral("support_page"), a.service + QStringLiteral("suppfrm.php"));
  a.updatePage = ini.readString(kGeneral, QStringLiteral("update_page"), page);
  a.updateList = ini.readString(kGeneral, QStringLiteral("update_list"), list);
  // Assigned whole once complete; references given out earlier see the new values too.
  gOnlineAddresses = a;
  gOnlineAddressesRead = true;
  return gOnlineAddresses;
}

const OnlineAddresses& onlineAddresses() {
  if (!gOnlineAddressesRead) initializeOnlineAddresses(false);
  return gOnlineAddresses;
}

// `path` takes no leading slash, as the service address already ends with one.
QUrl serviceUrl(const QString& path) { return QUrl(onlineAddresses().service + path); }

bool checkInternetConnectivity() { return probeHost(QUrl(onlineAddresses().service), 10000); }

QByteArray updatePublicKey() {
  if (!gUpdateKeyForTests.isEmpty()) return gUpdateKeyForTests;
  // A placeholder: the private half was never kept, so no archive verifies
  // until the publisher of the updates builds the program with its own key.
  static const unsigned char key[32] = {0x96, 0x13, 0x48, 0x19, 0x7e, 0x7c, 0x38, 0x3e, 0x56, 0x4b, 0x35,
                                        0xfd, 0x46, 0x18, 0x5c, 0xd3, 0x00, 0xde, 0xa2, 0x21, 0xf5, 0x4a,
                                        0xa1, 0xb8, 0x70, 0xa0, 0xac, 0xf2, 0x42, 0xf6, 0xb3, 0x39};
  // The length is passed because a key is raw bytes, and a C string would end at a zero byte.
  return QByteArray(reinterpret_cast<const char*>(key), 32);
}

// An empty key brings the built-in one back.
void setUpdatePublicKeyForTests(const QByteArray& key) { gUpdateKeyForTests = key; }
