/*
 * Gathers software sale and return rows newer than the last report, works out their commissions,
 * turns them into JSON and posts them to the service. startLedgerUpload drives the steps: it
 * checks the data kind, builds the report and its JSON on the spot, then leaves the reply to a
 * callback. The file-level flags and callbacks hold the state of the one running upload, so each
 * way a run ends has to pass through its `end` step. uploadData is the quiet entrance, which
 * starts a run only when the setting is on.
 */
#include "shell/ledger_upload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/row_reader.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"
#include "shell/online_service.h"
#include "shell/online_texts.h"

using namespace onlinetext;

// Fills two fields: valPourcent, the rate that was applied, and calcPourcent, the amount it gives.
// The first matching case decides: a fixed share, then a row with a wage, then the plain
// percentage.
void computeCommission(SoftwareSaleRow& row, const std::optional<PercentRow>& percent) {
  if (!percent) {
    row.valPourcent = -1;
    row.calcPourcent = -1;
    return;
  }
  // Two pieces at 1000 with a row discount of 100 give a net of 1900. The invoice's own discount
  // takes no part.
  const double net = row.ghymat_2 * row.tedad - row.rowDiscount;
  // A fixed share is an amount per piece and goes before the percentages: 50 for 3 pieces gives
  // 150, whatever the price, discount or wage. The rate is then stored as 0.
  if (percent->liquidePartage != 0) {
    row.valPourcent = 0;
    row.calcPourcent = percent->liquidePartage * row.tedad;
  } else if (row.rowWage != 0) {
    // With a net of 1900 and a wage of 300, the second percentage at 5 is taken of the whole net
    // and gives 95; the first at 10 is taken of the net without the wage, 1600, and gives 160.
    if (percent->pourMarketerUtilisezP2 == 1) {
      row.valPourcent = percent->pourcent2;
      row.calcPourcent = net * percent->pourcent2 / 100;
    } else {
      row.valPourcent = percent->pourcent;
      row.calcPourcent = (net - row.rowWage) * percent->pourcent / 100;
    }
  } else {
    row.valPourcent = percent->pourcent;
    row.calcPourcent = net * percent->pourcent / 100;
  }
  // Only the amount changes sign for a return; valPourcent keeps the rate as it stands in the
  // table.
  if (row.kind == words::invoiceSalesReturn()) row.calcPourcent = -row.calcPourcent;
}

// The newest row is the one with the highest id, not the latest date. The text is bound as it is
// into the `tarikh > ?` condition of buildLedgerReport, so its date-then-time form matters there.
QString lastReportedMoment(Database& db) {
  QSqlQuery q = db.query(QStringLiteral("SELECT laDate, leTemps FROM livreCompte ORDER BY id DESC"));
  if (q.next()) return q.value(0).toString() + QLatin1Char('-') + q.value(1).toString();
  return QStringLiteral("1400/01/01-00:00:00");
}

// Works in three passes: the percentages into a hash by article, the invoice rows into the report,
// then the discount, marketer and commission of each row. The inner join leaves out rows whose
// invoice has no faktor01 record.
LedgerReport buildLedgerReport(Database& db) {
  QHash<qint64, PercentRow> percents;
  {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT articleId, pourcent, pourcent2, pourMarketerUtilisezP2, liquidePartage FROM pourcents"));
    while (q.next()) {
      const qint64 article = q.value(0).toLongLong();
      if (percents.contains(article)) continue;  // the first row of an article counts
      percents.insert(article, {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble()});
    }
  }
  LedgerReport report;
  QSet<qint64> missing;
  QSqlQuery q = db.query(
      QStringLiteral("SELECT a.fakcode, a.faknum, a.tarikh, a.kind, a.esm, b.tozihat, a.kalacode, a.kala, a.tedad, "
                     "a.ghymat_2, a.rowDiscount, a.rowWage FROM faktorl a INNER JOIN faktor01 b ON a.fakcode = b.fakcode "
                     "WHERE a.tarikh > ? AND (a.kind = ? OR a.kind = ?) AND a.gooroh = ? ORDER BY a.tarikh, a.mrowid"),
      {lastReportedMoment(db), words::invoiceSale(), words::invoiceSalesReturn(), softwareGroup()});
  using R = SoftwareSaleRow;
  while (q.next()) {
    SoftwareSaleRow r;
    readRow(q, r, &R::fakcode, &R::faknum, &R::tarikh, &R::kind, &R::esm, &R::tozihat, &R::kalacode, &R::kala,
            &R::tedad, &R::ghymat_2, &R::rowDiscount, &R::rowWage);
    report.rows << r;
  }
  for (SoftwareSaleRow& r : report.rows) {
    // Looked up by invoice, so rows of the same invoice each carry the full discount; adding the
    // field up over rows would count it more than once.
    const QVariant discount = db.scalar(QStringLiteral("SELECT mablagh FROM hazineh WHERE fakcode = ? AND kind = ?"),
                                        {r.fakcode, words::expenseDiscount()});
    r.invoiceDiscount = discount.isNull() ? 0 : discount.toDouble();
    r.marketer = db.scalar(QStringLiteral("SELECT b.esm FROM M_Invoice_Marketer a INNER JOIN mashkhas b "
                                          "ON a.marketerId = b.code WHERE a.invoiceId = ? ORDER BY a.aKey"),
                           {r.fakcode})
                     .toString();
    // Stands for both no marketer found and a marketer with an empty name.
    if (r.marketer.isEmpty()) r.marketer = QStringLiteral("-");
    const auto found = percents.constFind(r.kalacode);
    if (found == percents.constEnd()) {
      // The set guards the list, which keeps the articles in the order they first appear.
      if (!missing.contains(r.kalacode)) report.missingArticles << r.kalacode;
      missing.insert(r.kalacode);
      computeCommission(r, std::nullopt);
    } else {
      computeCommission(r, *found);
    }
  }
  return report;
}

namespace {
// Lets Qt do the quoting and escaping: the text goes into a one-element array and the two brackets
// are cut off, so ["abc"] becomes "abc" with its quotes.
QByteArray jsonString(const QString& text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2);
}
QByteArray jsonNumber(double value) { return shortestDecimal(value).toUtf8(); }
}  // namespace

// Written by hand to keep the fields in this order, as QJsonObject would sort them by key. Some
// keys differ in case from the struct's members, such as "Marketer" and "CalcPourcent".
QByteArray ledgerJson(const QList<SoftwareSaleRow>& rows) {
  QByteArray out = "[";
  for (const SoftwareSaleRow& r : rows) {
    // The opening bracket is one character, so the first row gets no comma; an empty list gives
    // "[]".
    if (out.size() > 1) out += ',';
    out += "{\"fakcode\":" + QByteArray::number(r.fakcode) + ",\"faknum\":" + QByteArray::number(r.faknum) +
           ",\"tarikh\":" + jsonString(r.tarikh) + ",\"kind\":" + jsonString(r.kind) + ",\"esm\":" + jsonString(r.esm) +
           ",\"tozihat\":" + jsonString(r.tozihat) + ",\"kalacode\":" + QByteArray::number(r.kalacode) +
           ",\"kala\":" + jsonString(r.kala) + ",\"tedad\":" + jsonNumber(r.tedad) + ",\"ghymat_2\":" + jsonNumber(r.ghymat_2) +
           ",\"rowDiscount\":" + jsonNumber(r.rowDiscount) + ",\"invoiceDiscount\":" + jsonNumber(r.invoiceDiscount) +
           ",\"Marketer\":" + jsonString(r.marketer) + ",\"rowWage\":" + jsonNumber(r.rowWage) +
           ",\"ValPourcent\":" + jsonNumber(r.valPourcent) + ",\"CalcPourcent\":" + jsonNumber(r.calcPourcent) + "}";
  }
  return out + "]";
}

QString ledgerCode() {
  const QString code = IniFile::read(dataPath(QStringLiteral("webService.ini")), QStringLiteral("general"),
                                     QStringLiteral("ledger_code"))
                           .trimmed();
  return code.isEmpty() ? QStringLiteral("731406") : code;
}

FormFields ledgerFields(const QByteArray& json, const QString& dataKind) {
  return {{QStringLiteral("p"), QString::fromUtf8(json)},
          {QStringLiteral("activeDB"), dataKind},
          {QStringLiteral("l"), ledgerCode()}};
}

QString ledgerReplyError(const HttpReply& reply) {
  QByteArray text = reply.body;
  if (reply.status == 0 || !reply.ok) {
    // A transport error reads as the service's own refusal.
    QJsonObject o{{QStringLiteral("status"), QStringLiteral("EXCEPTION")}, {QStringLiteral("mess"), reply.error}};
    text = QJsonDocument(o).toJson(QJsonDocument::Compact);
  }
  const QJsonDocument doc = QJsonDocument::fromJson(text);
  const QJsonObject o = doc.object();
  // Accepted means a JSON object whose status is exactly "OK". A body that is not JSON yields an
  // empty object, so its message part is empty and the raw text is still shown below.
  if (doc.isObject() && o.value(QStringLiteral("status")).toString() == QLatin1String("OK")) return {};
  return errorColonLine() + o.value(QStringLiteral("mess")).toString() + QStringLiteral("\r\n") + QString::fromUtf8(text);
}

QString ledgerDataKindWord(LedgerDataKind kind) {
  switch (kind) {
    case LedgerDataKind::Shop: return QStringLiteral("VENDRE_ACHTER");
    case LedgerDataKind::Insurance: return QStringLiteral("INSURANCE");
    case LedgerDataKind::None: break;
  }
  return QString();
}

LedgerDataKind ledgerDataKind(Database& db) {
  const QString stored = PrefMngStore(db).readString(QStringLiteral("DB_ACTIVE"), QString());
  // Compares with the same words setLedgerDataKind writes, so a new kind must be added to this
  // list as well as to ledgerDataKindWord.
  for (const LedgerDataKind kind : {LedgerDataKind::Shop, LedgerDataKind::Insurance})
    if (stored == ledgerDataKindWord(kind)) return kind;
  return LedgerDataKind::None;
}

void setLedgerDataKind(Database& db, LedgerDataKind kind) {
  PrefMngStore(db).writeString(QStringLiteral("DB_ACTIVE"), ledgerDataKindWord(kind));
}

namespace {
constexpr int kLedgerTimeoutMs = 60000;
bool gLedgerRunning = false;
bool gLedgerAgain = false;
// Kept outside the function because the steps still report after startLedgerUpload has returned.
std::function<void(const QString&)> gLedgerState;
std::function<void()> gLedgerFinished;
}  // namespace

bool ledgerUploadRunning() { return gLedgerRunning; }

void startLedgerUpload(Database& db, std::function<void(const QString&)> state, std::function<void()> finished) {
  // Several requests during one run leave a single flag, hence a single further run.
  if (gLedgerRunning) {
    gLedgerAgain = true;
    return;
  }
  gLedgerState = std::move(state);
  gLedgerFinished = std::move(finished);
  auto tell = [](const QString& text) {
    if (gLedgerState) gLedgerState(text);
  };
  // The flag falls and the callback is taken out before it is called, so `finished` runs once and
  // may itself start a new upload.
  auto end = [] {
    gLedgerRunning = false;
    if (auto done = std::exchange(gLedgerFinished, nullptr)) done();
  };
  const LedgerDataKind kind = ledgerDataKind(db);
  if (kind == LedgerDataKind::None) {
    fail(uploadCaption(), chooseDataKind());
    end();
    return;
  }
  // Raised before the report is built, so a request made from a state text or a message box
  // meanwhile is noted instead of starting a second run.
  gLedgerRunning = true;
  gLedgerAgain = false;
  QByteArray json;
  try {
    tell(makingReport());
    const LedgerReport report = buildLedgerReport(db);
    // Missing percentages are told but do not stop the upload; those rows go out with -1 in both
    // commission fields.
    if (!report.missingArticles.isEmpty()) {
      QStringList codes;
      for (qint64 code : report.missingArticles) codes << QString::number(code);
      fail(uploadCaption(), missingPercent() + codes.join(QStringLiteral("، ")));
    }
    tell(makingJson());
    json = ledgerJson(report.rows);
  } catch (const DbError& e) {
    failWith(uploadCaption(), errorColon(), e);
    tell(sendError());
    end();
    return;
  } catch (const AppError& e) {
    failWith(uploadCaption(), errorColon(), e);
    tell(sendError());
    end();
    return;
  }
  tell(sendingToServer());
  // The reply callback uses this pointer for a further run, so the database must outlive the
  // request.
  Database* database = &db;
  HttpClient::postFormAsync(serviceUrl(QStringLiteral("php-lib/livre-compte-ajouter.php")), ledgerFields(json, ledgerDataKindWord(kind)),
                            kLedgerTimeoutMs, [database, tell, end](const HttpReply& reply) {
                              tell(sendFinished());
                              const QString error = ledgerReplyError(reply);
                              if (!error.isEmpty()) fail(uploadCaption(), error);
                              // Must come before the restart below: with the running flag still
                              // up, startLedgerUpload would only note the request and return.
                              end();
                              // One more, when asked for while this one ran.
                              if (std::exchange(gLedgerAgain, false)) startLedgerUpload(*database);
                            });
}

void uploadData(Database& db) {
  bool on = false;
  try {
    on = PrefMngStore(db).readBoolean(QStringLiteral("LIVRE_COMPTE"), false);
  } catch (const std::exception&) {
    // A setting that cannot be read counts as off, without a message.
    return;
  }
  if (on) startLedgerUpload(db);
}
