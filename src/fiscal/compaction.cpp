/*
 * Replaces old bookkeeping rows with summary rows, after a mandatory backup and while the database
 * is held alone. runCompaction checks the user, the dates and the backup file, then hands over to
 * compactBooks, which does the deleting and summing in one transaction. Inside it most sums are
 * read into memory first, then old rows go, then the summaries are written; the person ledgers do
 * all three steps in compactLedger. Shrinking the file comes after the commit, so its failure does
 * not undo the compaction.
 */
#include "fiscal/compaction.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/invoice_writers.h"
#include "books/keys.h"
#include "books/postings.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "expenses/expense_texts.h"
#include "fiscal/exclusive_access.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/mandatory_backup.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "invoicing/settlement_texts.h"

// The key of compaction's transaction (books/fiscal_year.h); its definition is
// seen here alone.
class CompactionKey {
 public:
  static ExclusiveKey make() { return ExclusiveKey(); }
};

namespace {

constexpr int kLimitDays = 911;

// The tables the work writes, announced after the commit.
const QStringList kWritten = {
    QStringLiteral("ashkhas"),   QStringLiteral("ashkhas2"),      QStringLiteral("bashkhas"),
    QStringLiteral("bashkhas2"), QStringLiteral("faktor01"),      QStringLiteral("bfaktor01"),
    QStringLiteral("faktorl"),   QStringLiteral("bfaktorl"),      QStringLiteral("hazineh"),
    QStringLiteral("bhazineh"),  QStringLiteral("obank"),         QStringLiteral("sandoogh"),
    QStringLiteral("bsandoogh"), QStringLiteral("WNextHazinehID"), QStringLiteral("WNextFakID"),
    QStringLiteral("WAshkhasKeys"), QStringLiteral("checkk"),     QStringLiteral("bcheckk"),
    QStringLiteral("tghest")};

// The stages in their order, each told before it runs.
class Stages {
 public:
  // Keeps only a reference, so the progress object must outlive this one.
  explicit Stages(const CompactionProgress& p) : p_(p) {}
  // Numbers start at 1 and reach 25 in a full run, because the loop over the three key tables
  // counts a stage for each. Adding or removing a stage shifts every later number.
  void next(const QString& text) {
    ++n_;
    if (p_.stage) p_.stage(n_, text);
  }
  void rows(int count) const {
    if (p_.rows) p_.rows(count);
  }

 private:
  const CompactionProgress& p_;
  int n_ = 0;
};

// The first day of a year's summary rows: its second day, at midnight.
QString summaryDate(const QString& year) { return year + QStringLiteral("/01/02-00:00:00"); }

struct PersonSum {
  QString name;
  double amount = 0;
};

// One summary row per person of `master`: the sum of the ledger rows up to
// the end of the day, then those rows go.
void compactLedger(ExclusiveTransaction& tx, const QString& master, const QString& ledger,
                   const CompactionDates& dates, const QString& end, const Stages& stages) {
  // The date limit stands in the join condition, not in a WHERE clause, so a person without old
  // rows still comes back, with a sum of 0, and also gets a summary row. In a WHERE clause it
  // would drop that person.
  Database& db = tx.database();
  std::vector<PersonSum> sums;
  QSqlQuery q = db.query(QStringLiteral("SELECT m.esm, COALESCE(SUM(a.mondehf), 0) FROM %1 m LEFT JOIN %2 a "
                                        "ON a.esmcode = m.esm AND a.tarikh <= ? GROUP BY m.esm ORDER BY m.esm")
                             .arg(master, ledger),
                         {end});
  while (q.next()) sums.push_back({q.value(0).toString(), q.value(1).toDouble()});
  // Ends the read before the same table is changed on this connection.
  q.finish();
  // Only rows of people present in the master table go, which are the ones summed above. Rows
  // under an unknown name stay, as no summary would carry their amount.
  stages.rows(tx.writer().remove(
      ledger, RowFilter{QStringLiteral("tarikh <= ? AND esmcode IN (SELECT esm FROM %1)").arg(master), {end}}));
  int written = 0;
  for (const PersonSum& s : sums) {
    LedgerRow row;
    row.fchcode = nextAshkhasKey(db).toLongLong();
    row.kind = words::entryMisc();
    row.esmcode = s.name;
    row.sharh = fiscaltext::compactionWord();
    row.amount = s.amount;
    row.pid = -1;
    row.pk = QStringLiteral("o");
    row.st = dates.date;
    // Dated at midnight of the limit day, the row falls inside the range of a later compaction
    // with the same or a later date. That run then folds it into its own sum, so balances carry
    // on. It must be written after the delete above, which would otherwise take it too.
    insertLedgerRow(db, ledger, tx.storedMoment(dates.date + QStringLiteral("-00:00:00"), CompactionKey::make()), row);
    ++written;
  }
  stages.rows(written);
}

struct BookSum {
  QString year;
  QString nov;
  QString bank;
  double total = 0;
};

// Reads the day book in two halves: bank rows, grouped by year and bank, or the rows of other
// books, grouped by year and book. The second query selects an empty third column so that one
// reading loop fits both.
std::vector<BookSum> dayBookSums(Database& db, const QString& end, bool banks) {
  const QString y = db.dialect().left(QStringLiteral("tarikh"), 4);
  const QString sql =
      banks ? QStringLiteral("SELECT %1, nov, B_darsad_other, SUM(Bestankar_bdehkar) FROM sandoogh "
                             "WHERE tarikh <= ? AND nov = ? GROUP BY nov, B_darsad_other, %1 ORDER BY %1, B_darsad_other")
                  .arg(y)
            : QStringLiteral("SELECT %1, nov, '', SUM(Bestankar_bdehkar) FROM sandoogh "
                             "WHERE tarikh <= ? AND nov <> ? GROUP BY nov, %1 ORDER BY %1, nov")
                  .arg(y);
  std::vector<BookSum> sums;
  QSqlQuery q = db.query(sql, {end, words::bookBank()});
  while (q.next())
    sums.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
  return sums;
}

struct RowSum {
  QString year;
  qint64 kalacode = 0;
  QString kind;
  QString kala;
  double sum2 = 0, sum1 = 0, discount = 0, wage = 0, wagePercent = 0, vat = 0;
};

struct HeaderSum {
  QString year;
  QString kind;
  double total = 0, naghd = 0, mondeh = 0, gn = 0;
};

struct ExpenseSum {
  QString year;
  QString kind;
  QString pardar;
  double mablagh = 0, naghd = 0, gn = 0;
};

// The smallest key at or below 0 of an invoice table, less 2 (0 when none).
qint64 belowSummaryKeys(Database& db, const QString& table) {
  // MIN over no rows is null, which converts to 0, so the result is then -2. Callers decrement
  // before use: with no such key the first one written is -3, and with a smallest key of -7 it is
  // -10.
  return db.scalar(QStringLiteral("SELECT MIN(fakcode) FROM %1 WHERE fakcode <= 0").arg(table)).toLongLong() - 2;
}

void writeDayBookSums(ExclusiveTransaction& tx, const std::vector<BookSum>& sums, bool banks,
                      const QString& user, const Stages& stages) {
  Database& db = tx.database();
  for (const BookSum& s : sums) {
    CashRow row;
    row.amal = words::opAdd();
    row.sharh = fiscaltext::compactionWord() + QLatin1Char(' ') + s.nov;
    if (banks) row.sharh += QLatin1Char(' ') + s.bank;
    row.amount = s.total;
    row.nov = s.nov;
    // The amount keeps its sign and this word follows it: -500 is marked as paid, while 500 and
    // also 0 are marked as received.
    row.karkard = s.total < 0 ? words::paid() : words::received();
    row.user = user;
    // Bank summaries keep the bank name here, the column dayBookSums groups by, so a later
    // compaction still separates the banks.
    row.other = banks ? s.bank : (s.nov == words::bookVoucher() ? QStringLiteral("0") : QString());
    insertCashRow(db, tx.storedMoment(summaryDate(s.year), CompactionKey::make()), row);
  }
  stages.rows(static_cast<int>(sums.size()));
}

}  // namespace

// The latest day that may be compacted, counted back from today.
QString compactionLimitDate(const QString& today) { return shamsiMinusDays(today, kLimitDays); }

QString compactionBackupName(const QString& date) {
  QString digits = date.left(10);
  digits.remove(QLatin1Char('/'));
  return QStringLiteral("baygani_") + digits;
}

CompactionRefusal checkCompactionDates(Database& db, const CompactionDates& dates, const QString& today) {
  // The order of this array gives the field number of a refusal: 0 for the compaction date, 1 for
  // the cheque limit, 2 for the installment limit. The form is checked first because the later
  // comparison works on text, which follows the calendar only for well-formed dates.
  const QString texts[] = {dates.date, dates.chequeDueLimit, dates.installmentDueLimit};
  for (int i = 0; i < 3; ++i)
    if (!isWellFormedShamsiDate(texts[i])) return {i, fiscaltext::compactionBadDate()};
  // Only the compaction date is tied to the active year and to the age limit; the two due limits
  // are checked for their form alone.
  if (!FiscalYearGuard::isBeforeActiveYear(db, dates.date))
    return {0, fiscaltext::compactionInsideActiveYear(FiscalYearGuard::getActiveYearName(db),
                                                      FiscalYearGuard::getCurrentYearStart(db))};
  const QString limit = compactionLimitDate(today);
  // A date equal to the limit is accepted.
  if (dates.date > limit) return {0, fiscaltext::compactionTooRecent(limit)};
  return {};
}

// Does not check the dates itself, so the caller must have passed them through
// checkCompactionDates. An error is thrown to the caller before the commit is reached.
void compactBooks(const ExclusiveAccess& alone, const CompactionDates& dates, const QString& user,
                  const CompactionProgress& progress) {
  Database& db = alone.database();
  Stages stages(progress);
  // Stored moments are compared as text, so the last second of the day takes in the whole day:
  // with 1400/12/29, a row at "1400/12/29-18:30:00" is included and one at "1400/12/30-00:00:00"
  // is not.
  const QString end = dates.date + QStringLiteral("-23:59:59");
  const QString y = db.dialect().left(QStringLiteral("tarikh"), 4);
  ExclusiveTransaction tx(alone, CompactionKey::make());

  // The sums of what goes, read before anything goes. The header keys go on
  // below every key the invoice headers have now, summaries of an earlier
  // compaction included.
  const qint64 firstHeaderKey = belowSummaryKeys(db, QStringLiteral("faktor01"));
  // These sums must be read before the day book is emptied further down, since the summaries are
  // built from them alone.
  const std::vector<BookSum> books = dayBookSums(db, end, false);
  const std::vector<BookSum> banks = dayBookSums(db, end, true);
  std::vector<RowSum> rowSums;
  {
    // Prices are multiplied by quantity, while discount, wage and tax are added as stored per row.
    // Rows of 3 at 100 and 2 at 150 give a price sum of 600. The wage percent is a plain average
    // over the rows, not weighted by amount.
    QSqlQuery q = db.query(QStringLiteral("SELECT %1, kalacode, kind, kala, SUM(ghymat_2 * tedad), SUM(ghymat * tedad), "
                                          "SUM(rowDiscount), SUM(rowWage), AVG(rowWagePercent), SUM(VATVal) "
                                          "FROM faktorl WHERE tarikh <= ? GROUP BY kalacode, %1, kind, kala "
                                          "ORDER BY %1, kalacode, kind, kala")
                               .arg(y),
                           {end});
    while (q.next())
      rowSums.push_back({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble(),
                         q.value(8).toDouble(), q.value(9).toDouble()});
  }
  std::vector<HeaderSum> headerSums;
  {
    // The grouping is by year and kind alone, so the invoices of all persons merge into one header
    // for each pair.
    QSqlQuery q = db.query(QStringLiteral("SELECT %1, kind, SUM(ghymatkolyfkh), SUM(naghd), SUM(mondehfkh), SUM(gn) "
                                          "FROM faktor01 WHERE tarikh <= ? GROUP BY %1, kind ORDER BY %1, kind")
                               .arg(y),
                           {end});
    while (q.next())
      headerSums.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble(),
                            q.value(4).toDouble(), q.value(5).toDouble()});
  }
  std::vector<ExpenseSum> expenseSums;
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT %1, kind, pardar, SUM(mablagh), SUM(naghd), SUM(gn) FROM hazineh "
                                          "WHERE tarikh <= ? GROUP BY %1, kind, pardar ORDER BY %1, kind, pardar")
                               .arg(y),
                           {end});
    while (q.next())
      expenseSums.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()});
  }

  TableWriter& w = tx.writer();
  // The archive tables passed to this helper are emptied whatever their dates, and no summary is
  // made of them. Live tables use the dated helper below instead.
  auto removeAll = [&](const QString& table) { stages.rows(w.removeAll(table)); };
  auto removeUpTo = [&](const QString& table) {
    stages.rows(w.remove(table, RowFilter{QStringLiteral("tarikh <= ?"), {end}}));
  };

  stages.next(fiscaltext::stagePersons());
  compactLedger(tx, QStringLiteral("mashkhas"), QStringLiteral("ashkhas"), dates, end, stages);
  stages.next(fiscaltext::stagePersons());
  compactLedger(tx, QStringLiteral("mashkhas2"), QStringLiteral("ashkhas2"), dates, end, stages);
  stages.next(fiscaltext::stagePersons());
  removeAll(QStringLiteral("bashkhas"));
  stages.next(fiscaltext::stagePersons());
  removeAll(QStringLiteral("bashkhas2"));

  stages.next(fiscaltext::stageInvoices());
  removeUpTo(QStringLiteral("faktor01"));
  stages.next(fiscaltext::stageInvoices());
  removeAll(QStringLiteral("bfaktor01"));
  stages.next(fiscaltext::stageInvoiceRows());
  removeUpTo(QStringLiteral("faktorl"));
  stages.next(fiscaltext::stageInvoiceRows());
  removeAll(QStringLiteral("bfaktorl"));
  stages.next(fiscaltext::stageExpenses());
  removeUpTo(QStringLiteral("hazineh"));
  stages.next(fiscaltext::stageExpenses());
  removeAll(QStringLiteral("bhazineh"));

  // The bank names kept for each person; the list every person is offered stays.
  stages.next(fiscaltext::stageBankNames());
  stages.rows(w.remove(QStringLiteral("obank"), RowFilter{QStringLiteral("esm <> ?"), {QStringLiteral("0")}}));

  stages.next(fiscaltext::stageDayBook());
  removeUpTo(QStringLiteral("sandoogh"));
  stages.next(fiscaltext::stageDayBook());
  removeAll(QStringLiteral("bsandoogh"));

  // The key tables keep their newest row, so keys go on from it.
  for (const QString& table :
       {QStringLiteral("WNextHazinehID"), QStringLiteral("WNextFakID"), QStringLiteral("WAshkhasKeys")}) {
    stages.next(fiscaltext::stageKeys());
    // An empty key table gives null here and is left as it is.
    const QVariant newest = db.scalar(QStringLiteral("SELECT MAX(AKey) FROM ") + table);
    if (!newest.isNull())
      stages.rows(w.remove(table, RowFilter{QStringLiteral("AKey <> ?"), {newest.toLongLong()}}));
  }

  // Transfers by their entry; cheques by their entry and their due date;
  // archived cheques by their due date.
  stages.next(fiscaltext::stageTransfers());
  // The status "h" marks a transfer. Transfers go by entry date alone, since the cheque limit is
  // not applied to them.
  stages.rows(w.remove(QStringLiteral("checkk"),
                       RowFilter{QStringLiteral("tarikhvoorod <= ? AND status = ?"), {end, QStringLiteral("h")}}));
  stages.next(fiscaltext::stageCheques());
  // Both dates must lie within their limits: a cheque entered long ago but due after the cheque
  // limit stays in the register.
  stages.rows(w.remove(QStringLiteral("checkk"),
                       RowFilter{QStringLiteral("tarikhvoorod <= ? AND status <> ? AND tarikh <= ?"),
                                 {end, QStringLiteral("h"), dates.chequeDueLimit}}));
  stages.next(fiscaltext::stageCheques());
  // Archived cheques are measured against the end of the compaction day, not against
  // chequeDueLimit.
  stages.rows(w.remove(QStringLiteral("bcheckk"), RowFilter{QStringLiteral("tarikh <= ?"), {end}}));

  stages.next(fiscaltext::stageInstallments());
  stages.rows(
      w.remove(QStringLiteral("tghest"), RowFilter{QStringLiteral("tarikh <= ?"), {dates.installmentDueLimit}}));

  // Summaries are written only after the deletes. Their date, the second day of their year,
  // usually lies inside the deleted range: with a limit of 1400/12/29, a summary at 1399/01/02
  // written earlier would be removed with the old rows.
  stages.next(fiscaltext::stageDayBookSums());
  writeDayBookSums(tx, books, false, user, stages);
  stages.next(fiscaltext::stageBankSums());
  writeDayBookSums(tx, banks, true, user, stages);

  stages.next(fiscaltext::stageInvoiceRowSums());
  // Read after the delete, unlike the header keys, so it goes below only those keys that are still
  // in the table. Row and header summaries are numbered separately, and their keys do not link
  // them.
  qint64 rowKey = belowSummaryKeys(db, QStringLiteral("faktorl"));
  for (const RowSum& s : rowSums) {
    InvoiceRow row;
    // Decremented before use, so each summary row gets its own negative key.
    row.fakcode = --rowKey;
    row.faknum = 0;
    row.kind = s.kind;
    row.kala = s.kala;
    // With a quantity of 1 the summed price stands as the unit price, so price times quantity
    // still gives the total. A later compaction, which multiplies the two again, arrives at the
    // same figure: 600 stays 600.
    row.tedad = 1;
    row.ghymat = s.sum1;
    row.ghymat_2 = s.sum2;
    row.joz = 1;
    row.vahed = QStringLiteral("-");
    row.anbarnum = QStringLiteral("-");
    row.kalacode = s.kalacode;
    row.esm = QStringLiteral("-");
    row.gooroh = QStringLiteral("-");
    row.rowDiscount = s.discount;
    row.rowDesc = QStringLiteral("-");
    row.rowWage = s.wage;
    row.rowWagePercent = s.wagePercent;
    row.vatPercent = 0;
    row.vatIncluded = 0;
    row.vatVal = s.vat;
    insertInvoiceRow(db, QStringLiteral("faktorl"), tx.storedMoment(summaryDate(s.year), CompactionKey::make()), row,
                     false);
  }
  stages.rows(static_cast<int>(rowSums.size()));

  stages.next(fiscaltext::stageInvoiceSums());
  // Starts from the key read before the old headers went, so the new keys lie below those of
  // earlier summaries even when these have just been deleted.
  qint64 headerKey = firstHeaderKey;
  for (const HeaderSum& s : headerSums) {
    InvoiceHeader h;
    h.fakcode = --headerKey;
    h.kind = s.kind;
    h.faknum = 0;
    h.esmcode = settletext::compactionName();
    h.total = s.total;
    h.naghd = s.naghd;
    h.mondeh = s.mondeh;
    h.tozihat = fiscaltext::compactionInvoiceDescription();
    h.gn = s.gn;
    // An empty QVariant, so the summary header carries no value of its own here.
    h.invIden = QVariant();
    h.taxStatus = -1;
    h.billType = -1;
    insertInvoiceHeader(db, QStringLiteral("faktor01"), tx.storedMoment(summaryDate(s.year), CompactionKey::make()), h);
  }
  stages.rows(static_cast<int>(headerSums.size()));

  stages.next(fiscaltext::stageExpenseSums());
  for (const ExpenseSum& s : expenseSums) {
    ExpenseRow row;
    // Unlike the invoice summaries, which take negative keys, an expense summary draws a new key
    // for each row.
    row.code = nextHazinehID(db).toLongLong();
    row.kind = s.kind;
    row.fakcode = 0;
    row.naghd = s.naghd;
    row.mablagh = s.mablagh;
    row.sharh = exptext::compactionName();
    row.gn = s.gn;
    row.pardar = s.pardar;
    insertExpenseRow(db, QStringLiteral("hazineh"), tx.storedMoment(summaryDate(s.year), CompactionKey::make()), row);
  }
  stages.rows(static_cast<int>(expenseSums.size()));

  // Up to here nothing is final: the deletes and the summaries take effect together or not at all.
  tx.commit();
}

void shrinkDatabase(Database& db) {
  // VACUUM cannot run inside a transaction, so an open one is reported before anything is tried.
  if (db.inTransaction()) throw AppError(fiscaltext::transactionLeftOpen());
  // No statement of this connection may be open while the file is rewritten.
  db.clearStatementCache();
  db.execRaw(QStringLiteral("VACUUM"));
}

// The checks and the overwrite question come before exclusive access is taken, so a refusal there
// costs nothing. True means the compaction was committed, even when shrinking the file failed
// afterwards.
bool runCompaction(Database& db, const CompactionDates& dates, const QString& backupPath,
                   const CompactionProgress& progress) {
  const QString caption = fiscaltext::compactionCaption();
  if (!Session::instance().requireAdministrator()) return false;
  if (db.inTransaction()) {
    fail(caption, fiscaltext::transactionLeftOpen());
    return false;
  }
  const CompactionRefusal refusal = checkCompactionDates(db, dates, FiscalYearGuard::today());
  // A field below 0 means that no date was refused.
  if (refusal.field >= 0) {
    inform(caption, refusal.text);
    return false;
  }
  if (QFileInfo::exists(backupPath) && !ask(caption, fiscaltext::compactionFileExists(), DefaultAnswer::No)) return false;

  // Busy until the next message; the guard ends it on every way out.
  struct Busy {
    // The callback hears only real changes, so setting the same state twice is harmless. As this
    // object is declared before the exclusive access, an early return releases the database first
    // and ends the busy state last.
    const CompactionProgress& p;
    bool on = false;
    void set(bool value) {
      if (on != value && p.busy) p.busy(value);
      on = value;
    }
    ~Busy() { set(false); }
  } busy{progress};
  busy.set(true);
  // Declared outside the try block because the access has to last through the backup, the
  // compaction and the shrinking.
  std::unique_ptr<ExclusiveAccess> alone;
  try {
    alone = takeExclusiveAccess(db);
  } catch (const std::exception& e) {
    // Busy ends before the message is shown, so the user does not answer it under a busy state.
    busy.set(false);
    failWith(caption, QString(), e);
    return false;
  }
  // The backup may show messages of its own, so it is handed the busy switch. Only the result
  // Stopped ends the run here; nothing has been changed in the books by then.
  if (takeMandatoryBackup(db, backupPath, caption, fiscaltext::compactionBackupFailed(),
                          [&busy](bool on) { busy.set(on); }) == MandatoryBackup::Stopped)
    return false;
  try {
    compactBooks(*alone, dates, Session::instance().currentUser(), progress);
  } catch (const std::exception& e) {
    busy.set(false);
    failWith(caption, fiscaltext::compactionErrorPrefix(), e);
    return false;
  }
  // Announced before the shrinking, since the changes are already committed and stay so whatever
  // happens next.
  ChangeNotifier::announce({kWritten, false});
  QString shrinkError;
  try {
    shrinkDatabase(db);
  } catch (const std::exception& e) {
    // Kept as text and shown later, once the access has been released.
    shrinkError = userErrorText(e);
  }
  // Released before the closing messages, so the database is not held while they wait for the
  // user.
  alone.reset();
  busy.set(false);
  if (!shrinkError.isEmpty())
    fail(caption, fiscaltext::compactionErrorPrefix() + fiscaltext::compactionShrinkFailed() + QStringLiteral("\r\n") +
                      shrinkError);
  // Shown after a failed shrink too, following the error, because the compaction itself has
  // succeeded.
  inform(caption, fiscaltext::compactionDone());
  return true;
}
