#pragma once
// The reseller sales upload: the sale and sales-return rows of the goods
// group "نرم افزار" made after the last reported moment (`livreCompte`), each
// with its invoice discount, marketer and commission from `pourcents`, sent
// as one JSON array to "php-lib/livre-compte-ajouter.php" of the service.
// On only while `livreCompte.txt` lies in the data folder (`LIVRE_COMPTE`).
//
// One upload runs at a time; one asked for meanwhile runs once after it, so
// the last state is sent. A missing percentage is told once per upload,
// naming every article.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "foundation/http_client.h"

class Database;

struct SoftwareSaleRow {
  qint64 fakcode = 0;
  qint64 faknum = 0;
  QString tarikh;
  QString kind;
  QString esm;
  QString tozihat;
  qint64 kalacode = 0;
  QString kala;
  double tedad = 0;
  double ghymat_2 = 0;
  double rowDiscount = 0;
  double invoiceDiscount = 0;
  QString marketer;
  double rowWage = 0;
  double valPourcent = 0;
  double calcPourcent = 0;
};

struct PercentRow {
  double pourcent = 0;
  double pourcent2 = 0;
  double pourMarketerUtilisezP2 = 0;
  double liquidePartage = 0;
};

// The commission of a row by its article's percentages; without a row both
// fields are -1 (a return as a sale: its sign is not turned).
void computeCommission(SoftwareSaleRow& row, const std::optional<PercentRow>& percent);

struct LedgerReport {
  QList<SoftwareSaleRow> rows;
  QList<qint64> missingArticles;  // articles without a percentage, once each
};
// The last reported moment: "date-time" of the newest livreCompte row, else
// "1400/01/01-00:00:00".
QString lastReportedMoment(Database& db);
LedgerReport buildLedgerReport(Database& db);
QByteArray ledgerJson(const QList<SoftwareSaleRow>& rows);
// The program's code the service knows its uploads by: `webService.ini`
// [general] `ledger_code`.
QString ledgerCode();
FormFields ledgerFields(const QByteArray& json, const QString& dataKind);
// The error to show for a reply; empty when it was accepted.
QString ledgerReplyError(const HttpReply& reply);

// `DB_ACTIVE`, the kind of data reported: stored "VENDRE_ACHTER" (shop) or
// "INSURANCE", empty until chosen. Any other stored text is no choice of the
// user: it reads as none, so the window ticks no kind and the upload asks for one.
enum class LedgerDataKind { None, Shop, Insurance };
LedgerDataKind ledgerDataKind(Database& db);
void setLedgerDataKind(Database& db, LedgerDataKind kind);
// The stored word of a kind, as the upload also sends it; empty for none.
QString ledgerDataKindWord(LedgerDataKind kind);

// Runs an upload now (the window's button) or, while one runs, once after
// it. `state` gets the texts of its steps; `finished` runs when it has ended.
void startLedgerUpload(Database& db, std::function<void(const QString& state)> state = {},
                       std::function<void()> finished = {});
bool ledgerUploadRunning();
// The upload after a saved or deleted invoice: only while LIVRE_COMPTE is on.
void uploadData(Database& db);
