/*
 * Reads the parties' tax identities for two table models and stores the changes made to them. The
 * first model lists sellers lacking a national code and saves a code as soon as its cell is
 * edited; the second is a read-only list filled by load, with its changes stored through
 * saveTaxPartyIdentity. Reading goes through the view vPersonExtraInfo2, writing goes to the
 * tables PersonExtraInfo and mashkhas. Both saves keep one order: check the right, find the row
 * within a transaction, write, commit, and only then announce the change.
 */
#include "reports/tax_parties.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/schema/schema.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/row_reader.h"
#include "foundation/text/digits.h"
#include "persons/person_texts.h"
#include "reports/vat_report_texts.h"

namespace {

// The changes of a party's tax identity here need the right of the tax
// reports' actions; the services check it themselves.
void requireTaxPartiesRight() {
  // One action's permission covers both saves. The refusal is thrown before a transaction is
  // opened, so nothing has been written by then.
  if (!Session::instance().actionAllowed(QStringLiteral("actFinDep_personDetails")))
    throw AppError(sessiontext::changeDeleteRefused());
}

// A date of a period as a date-time bound.
QString periodBound(const QString& text, bool end) {
  // Dates are compared as text, and 1402/01/31 sorts before 1402/01/31-08:00:00; without a time
  // the end bound would lose its own last day. Ten characters mean a bare date, which becomes
  // 1402/01/31-23:59:59 as an end. Text of another length, empty text too, passes unchanged.
  if (text.size() == 10) return text + (end ? QStringLiteral("-23:59:59") : QStringLiteral("-00:00:00"));
  return text;
}

}  // namespace

// ---------------------------------------------------------------- mandatory codes

std::vector<MandatoryPartyRow> loadMandatoryParties(Database& db, const QString& from, const QString& to) {
  // The invoices that count: of the period, or of each year with a threshold.
  QStringList ranges;
  // The values are bound by position. These two belong to the IN (?, ?) that stands before the
  // ranges in the query, and each range then adds its three in the order start, end, threshold.
  QVariantList values{words::invoicePurchase(), words::invoicePurchaseReturn()};
  const QString range = QStringLiteral("(f01.tarikh >= ? AND f01.tarikh <= ? AND f01.ghymatkolyfkh >= ?)");
  if (!from.isEmpty() || !to.isEmpty()) {
    ranges << range;
    // The threshold is looked up once, by the start of the period, and holds for all of it.
    values << periodBound(from, false) << periodBound(to, true) << getVATLimit(db, from);
  } else {
    // A year with threshold 0 is left out, since any invoice of 0 or more would reach it and bring
    // its seller into the list.
    QSqlQuery years = db.query(QStringLiteral("SELECT vYear, vLimit FROM VATInfo WHERE vLimit > 0 ORDER BY vYear"));
    while (years.next()) {
      const QString year = years.value(0).toString();
      ranges << range;
      // Year 1402 runs from 1402/01/01-00:00:00 to 1402/12/31-23:59:59. As the bounds are only
      // compared as text, day 31 need not exist in month 12.
      values << year + QStringLiteral("/01/01-00:00:00") << year + QStringLiteral("/12/31-23:59:59")
             << years.value(1).toDouble();
    }
  }
  std::vector<MandatoryPartyRow> rows;
  // With no year that has a threshold, the joined ranges would leave an empty pair of parentheses,
  // which is not valid SQL; the answer is then an empty list.
  if (ranges.isEmpty()) return rows;
  // EXISTS asks only whether some invoice qualifies, so a party with ten such invoices is not
  // repeated ten times. Invoices are tied to the party by name (esmcode = esm), not by number.
  // NULL and empty codes both count as none.
  QSqlQuery q = db.query(
      QStringLiteral("SELECT personId, esm, nationalCode, phone, address, tozihat, phoneCityCode, phoneNO, personKind "
                     "FROM vPersonExtraInfo2 vP2 WHERE (nationalCode = '' OR nationalCode IS NULL) AND EXISTS "
                     "(SELECT fakcode FROM faktor01 f01 WHERE f01.kind IN (?, ?) AND f01.esmcode = vP2.esm AND (") +
          ranges.join(QStringLiteral(" OR ")) + QStringLiteral(")) ORDER BY esm, personId"),
      values);
  while (q.next()) {
    MandatoryPartyRow r;
    r.personId = q.value(0).toLongLong();
    r.esm = q.value(1).toString();
    r.nationalCode = q.value(2).toString();
    r.phone = q.value(3).toString();
    r.address = q.value(4).toString();
    r.tozihat = q.value(5).toString();
    r.phoneCityCode = q.value(6).toString();
    r.phoneNO = q.value(7).toString();
    r.personKind = q.value(8).toInt();
    rows.push_back(std::move(r));
  }
  return rows;
}

std::optional<QString> saveMandatoryNationalCode(Database& db, qint64 personId, int personKind, const QString& typed,
                                                 const QString& now) {
  requireTaxPartiesRight();
  // Digits are converted and blanks trimmed before the check, so the text that is checked is the
  // one that goes on to be stored.
  const QString code = latinDigits(typed).trimmed();
  if (std::optional<QString> problem = personIdProblem(code, personKind, true)) return problem;
  const QString stored = cutToColumn(QStringLiteral("PersonExtraInfo"), QStringLiteral("nationalCode"), code);
  {
    BooksTransaction tx(db);
    // Read inside the transaction of the update, with the dialect's locking suffix, so that
    // hadCode speaks of the same row state that is then changed.
    QSqlQuery before = db.query(QStringLiteral("SELECT nationalCode FROM PersonExtraInfo WHERE personId = ?") +
                                    db.dialect().forUpdate(),
                                {personId});
    // No row means that the party's identity is gone; the throw leaves the transaction
    // uncommitted.
    if (!before.next()) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
    // A NULL code reads as an empty string, so it counts as no code just as an empty one does.
    const bool hadCode = !before.value(0).toString().isEmpty();
    // Frees the finished read before the update runs on the same connection.
    before.finish();
    QList<Assignment> sets{setTo(QStringLiteral("nationalCode"), stored)};
    if (!hadCode) sets << setTo(QStringLiteral("nationalCodeInDate"), now);
    tx.writer().update(QStringLiteral("PersonExtraInfo"), sets, {eq(QStringLiteral("personId"), personId)});
    tx.commit();
  }
  // Stands after the commit and outside the transaction's block, so whoever reads again on this
  // notice finds the new code.
  ChangeNotifier::announce({{QStringLiteral("PersonExtraInfo")}, false});
  return std::nullopt;
}

MandatoryPartiesModel::MandatoryPartiesModel(Database& db, QObject* parent) : QAbstractTableModel(parent), db_(db) {}

void MandatoryPartiesModel::load(const QString& from, const QString& to) {
  from_ = from;
  to_ = to;
  // A new load replaces the rows as a whole. The refused entry goes with them, because pendingRow_
  // is a row number of the old list.
  beginResetModel();
  rows_ = loadMandatoryParties(db_, from, to);
  pendingRow_ = -1;
  pendingCode_.clear();
  endResetModel();
}

int MandatoryPartiesModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows: for a valid parent the count must be 0.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MandatoryPartiesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kMandatoryColumnCount;
}

QVariant MandatoryPartiesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const MandatoryPartyRow& r = rows_[static_cast<size_t>(index.row())];
  switch (index.column()) {
    case kMcPersonId: return r.personId;
    case kMcName: return r.esm;
    case kMcNationalCode:
      // Only the editor gets the refused text back; the cell itself goes on showing the stored
      // code.
      if (role == Qt::EditRole && index.row() == pendingRow_) return pendingCode_;
      return r.nationalCode;
    case kMcPhone: return r.phone;
    case kMcAddress: return r.address;
    case kMcNote: return r.tozihat;
    case kMcAreaCode: return r.phoneCityCode;
    case kMcPhoneNo: return r.phoneNO;
    default: return {};
  }
}

bool MandatoryPartiesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != kMcNationalCode || role != Qt::EditRole) return false;
  MandatoryPartyRow& r = rows_[static_cast<size_t>(index.row())];
  const QString typed = value.toString();
  // The moment of entry is joined as date, dash, time, the form periodBound gives its bounds. If
  // the save throws instead of refusing, refused_ and the pending entry stay as they were.
  refused_ = saveMandatoryNationalCode(db_, r.personId, r.personKind, typed, FiscalYearGuard::today() +
                                                                                 QLatin1Char('-') +
                                                                                 FiscalYearGuard::nowTime());
  // Returning false tells the view that the edit was not taken. Only one refused entry is held, so
  // a refusal in another row replaces it.
  if (refused_) {
    pendingRow_ = index.row();
    pendingCode_ = typed;
    return false;
  }
  pendingRow_ = -1;
  pendingCode_.clear();
  // Cleaned the same way as in the save. The row stays in the list though it now has a code; only
  // load filters again.
  r.nationalCode = latinDigits(typed).trimmed();
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags MandatoryPartiesModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // Has to name the same column that setData accepts.
  if (index.isValid() && index.column() == kMcNationalCode) f |= Qt::ItemIsEditable;
  return f;
}

QVariant MandatoryPartiesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  using namespace vrtext;
  switch (section) {
    case kMcPersonId: return colMCode();
    case kMcName: return colMName();
    case kMcNationalCode: return colMNationalCode();
    case kMcPhone: return colMPhone();
    case kMcAddress: return colMAddress();
    case kMcNote: return colMNote();
    case kMcAreaCode: return colMAreaCode();
    case kMcPhoneNo: return colMPhone();
    default: return {};
  }
}

// ---------------------------------------------------------------- parties' details

std::vector<TaxPartyRow> loadTaxParties(Database& db) {
  // The left join keeps parties without a city, whose city name is then NULL.
  QSqlQuery q = db.query(QStringLiteral(
      "SELECT v.personId, v.esm, v.initialName, v.lastName, v.nationalCode, v.economicCode, c.CityName, v.address, "
      "v.postalCode, v.personKind, v.buyerKind, v.phoneCityCode, v.phoneNO FROM vPersonExtraInfo2 v "
      "LEFT JOIN City c ON c.CityId = v.cityId WHERE v.esm <> '0' ORDER BY v.esm, v.personId"));
  std::vector<TaxPartyRow> rows;
  using R = TaxPartyRow;
  while (q.next()) {
    TaxPartyRow r;
    // The members are filled by position from the thirteen columns of the query, so a new column
    // has to take the same place in both lists.
    readRow(q, r, &R::personId, &R::esm, &R::initialName, &R::lastName, &R::nationalCode, &R::economicCode,
            &R::cityName, &R::address, &R::postalCode, &R::personKind, &R::buyerKind, &R::phoneCityCode, &R::phoneNO);
    rows.push_back(std::move(r));
  }
  return rows;
}

QString taxPartyPersonKindText(int kind) {
  // The foreign national, which the list's own three texts do not name, shows
  // the persons' name of the kind.
  if (kind == pkKhareji) return persontext::personKindNames(pkKhareji);
  return vrtext::personKindText(kind);
}

QString taxPartyBuyerKindText(int kind) { return vrtext::buyerKindText(kind); }

void saveTaxPartyIdentity(Database& db, const TaxIdentity& identity, const QString& now) {
  requireTaxPartiesRight();
  // The identity carries the number as text; text that is no number turns into 0.
  const qint64 code = identity.personId.trimmed().toLongLong();
  const QString address = cutToColumn(QStringLiteral("mashkhas"), QStringLiteral("address"), identity.fallbackAddress());
  {
    BooksTransaction tx(db);
    // The update of a vanished party would change no row and raise no error. Looking for the row
    // first, with the locking suffix, turns that case into a message.
    if (!db.scalar(QStringLiteral("SELECT code FROM mashkhas WHERE code = ?") + db.dialect().forUpdate(), {code})
             .isValid())
      throw ChangedByOthers(dbtext::rowChangedOrDeleted());
    // Called while the transaction is open, so that the identity and the general address below it
    // are committed together.
    updateTaxIdentity(db, identity, now);
    tx.writer().update(QStringLiteral("mashkhas"), {setTo(QStringLiteral("address"), address)},
                       {eq(QStringLiteral("code"), code)});
    tx.commit();
  }
  // Names both tables, as lists of parties and lists of tax identities may each show the changed
  // address.
  ChangeNotifier::announce({{QStringLiteral("PersonExtraInfo"), QStringLiteral("mashkhas")}, false});
}

TaxPartiesModel::TaxPartiesModel(QObject* parent) : QAbstractTableModel(parent) {}

void TaxPartiesModel::load(Database& db) {
  beginResetModel();
  rows_ = loadTaxParties(db);
  endResetModel();
}

// Searches from the top and gives -1 when the party is not listed. The number holds only until the
// next load, which may order the rows anew.
int TaxPartiesModel::rowOfPerson(qint64 personId) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].personId == personId) return static_cast<int>(i);
  return -1;
}

int TaxPartiesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TaxPartiesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kTaxPartyColumnCount;
}

QVariant TaxPartiesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const TaxPartyRow& r = rows_[static_cast<size_t>(index.row())];
  switch (index.column()) {
    case kTpPersonId: return r.personId;
    case kTpName: return r.esm;
    case kTpInitialName: return r.initialName;
    case kTpLastName: return r.lastName;
    case kTpNationalCode: return r.nationalCode;
    case kTpEconomicCode: return r.economicCode;
    case kTpCity: return r.cityName;
    case kTpAddress: return r.address;
    case kTpPostalCode: return r.postalCode;
    // The two kinds are stored as numbers and shown as words; the edit role gives the words as
    // well.
    case kTpPersonKind: return taxPartyPersonKindText(r.personKind);
    case kTpBuyerKind: return taxPartyBuyerKindText(r.buyerKind);
    case kTpAreaCode: return r.phoneCityCode;
    case kTpPhone: return r.phoneNO;
    default: return {};
  }
}

QVariant TaxPartiesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  using namespace vrtext;
  switch (section) {
    case kTpPersonId: return colPCode();
    case kTpName: return colPName();
    case kTpInitialName: return colPInitialName();
    case kTpLastName: return colPLastName();
    case kTpNationalCode: return colPNationalCode();
    case kTpEconomicCode: return colPEconomicCode();
    case kTpCity: return colPCity();
    case kTpAddress: return colPAddress();
    case kTpPostalCode: return colPPostalCode();
    case kTpPersonKind: return colPPersonKind();
    case kTpBuyerKind: return colPBuyerKind();
    case kTpAreaCode: return colPAreaCode();
    case kTpPhone: return colPPhone();
    default: return {};
  }
}
