#pragma once
// Where the online services live and whether they can be reached.
//
// No maker's service exists for this program: every address is a setting.
// The service address is `webService.ini` [general] `address` in the data
// folder (https by default, on a host that does not resolve); the update
// pages and the update list are `webUpdatePaths.ini` [general]
// `support_page`, `update_page` and `update_list`, by default on that
// address. The paths below the service address are the edition's.

#include <QByteArray>
#include <QString>
#include <QUrl>

struct OnlineAddresses {
  QString service;  // ends with "/"
  QString supportPage;
  QString updatePage;
  QString updateList;
  QString updateDetails;
};

QString defaultServiceAddress();
// The edition's update page and update list on the service address, and the
// details address (getPagesURL).
void editionPages(bool photoStudio, const QString& service, QString* updatePage, QString* updateList,
                  QString* updateDetails);
// Reads the files (initializeFields); the result holds for the run.
const OnlineAddresses& initializeOnlineAddresses(bool photoStudio);
const OnlineAddresses& onlineAddresses();
// A path of the service ("php-lib/insert-comment.php").
QUrl serviceUrl(const QString& path);

// The connectivity test: a short HTTP request to the service's host, 10 s.
bool checkInternetConnectivity();

// The public key every downloaded update must be signed with (Ed25519, raw
// 32 bytes). Built into the program; its private half is not in the
// repository. The tests sign with a key pair of their own, set here.
QByteArray updatePublicKey();
void setUpdatePublicKeyForTests(const QByteArray& key);
