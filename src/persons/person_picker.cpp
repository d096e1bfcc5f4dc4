/*
 * Loads the persons into memory, shows them as a read-only table, and narrows that table by a
 * typed name or code without asking the database again. The list keeps two layers, the persons as
 * read and the positions of those that pass the search, and the model's methods see only the
 * second. Separate functions decide what a pick without a current row leads to and write a
 * partner's share of a project. Such a write locks the project's row, then counts the shares and
 * only then inserts, all in one transaction.
 */
#include "persons/person_picker.h"

#include <QSqlQuery>
#include <cmath>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "persons/person_texts.h"

PersonPickerList::PersonPickerList(QObject* parent) : QAbstractTableModel(parent) {}

void PersonPickerList::open(Database& db, const QString& group) {
  db_ = &db;
  group_ = group;
  reopen();
}

// The rows are gathered in a local list first, so an exception while reading leaves the list as it
// was. Does nothing before open() has given the database.
void PersonPickerList::reopen() {
  if (!db_) return;
  // The order of these columns is the order of the value(0) to value(10) reads below; a column
  // added in the middle shifts them.
  const QString columns = QStringLiteral(
      "SELECT code, esm, mondeh, phone, address, gooroh, tozihat, ezamen, tozihatzamen, saghf, tarikh FROM mashkhas");
  QSqlQuery q = group_.isEmpty()
                    ? db_->query(columns + QStringLiteral(" ORDER BY esm, code"))
                    : db_->query(columns + QStringLiteral(" WHERE gooroh = ? ORDER BY esm, code"), {group_});
  std::vector<PickedPerson> persons;
  while (q.next()) {
    PickedPerson p;
    p.code = q.value(0).toLongLong();
    p.esm = q.value(1).toString();
    p.mondeh = q.value(2).toDouble();
    p.phone = q.value(3).toString();
    p.address = q.value(4).toString();
    p.gooroh = q.value(5).toString();
    p.tozihat = q.value(6).toString();
    p.ezamen = q.value(7).toString();
    p.tozihatzamen = q.value(8).toString();
    p.saghf = q.value(9).toDouble();
    p.tarikh = q.value(10).toString();
    persons.push_back(std::move(p));
  }
  beginResetModel();
  persons_ = std::move(persons);
  endResetModel();
  applyFilter();
}

void PersonPickerList::setSearchText(const QString& text) {
  text_ = latinDigits(text);
  applyFilter();
}

void PersonPickerList::applyFilter() {
  beginResetModel();
  visible_.clear();
  // Digits alone must equal the whole code: 12 finds the person with code 12, not 112. A text such
  // as "Ali 2" is still searched in the names.
  const bool code = isDigits(text_);
  const qint64 wanted = code ? text_.toLongLong() : 0;
  for (size_t i = 0; i < persons_.size(); ++i) {
    const PickedPerson& p = persons_[i];
    if (text_.isEmpty() || (code ? p.code == wanted : p.esm.contains(text_, Qt::CaseInsensitive)))
      visible_.push_back(i);
  }
  endResetModel();
}

int PersonPickerList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : visibleCount(); }
int PersonPickerList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 11; }

// The case numbers must agree with pickerColumns() and the 11 of columnCount(). Amounts leave here
// as formatted text, so a sort on these values would compare text.
QVariant PersonPickerList::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= visibleCount()) return QVariant();
  const PickedPerson& p = visiblePerson(index.row());
  switch (index.column()) {
    case 0: return QString::number(p.code);
    case 1: return p.esm;
    case 2: return formatAmount(p.mondeh);
    case 3: return p.phone;
    case 4: return p.address;
    case 5: return p.gooroh;
    case 6: return p.tozihat;
    case 7: return p.ezamen;
    case 8: return p.tozihatzamen;
    case 9: return formatAmount(p.saghf);
    case 10: return p.tarikh;
    default: return QVariant();
  }
}

QVariant PersonPickerList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 11)
    return persontext::pickerColumns().at(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

// An anonymous pick skips the question: with ask4CreatePerson and anonymousPerson set,
// createPerson alone chooses between CreatePerson and Anonymous. Without ask4CreatePerson the
// other two flags are not looked at.
PickDecision decidePick(bool hasCurrent, const PickerFlags& flags, const QString& caption) {
  if (hasCurrent) return PickDecision::Chosen;
  if (!flags.ask4CreatePerson) {
    showDlg(1, caption, persontext::noPersonChosen());
    return PickDecision::NotFound;
  }
  if (!flags.anonymousPerson && !ask(caption, persontext::createPersonQuestion()))
    return PickDecision::BackToSearch;
  if (flags.createPerson) return PickDecision::CreatePerson;
  return PickDecision::Anonymous;
}

double projectShareSum(Database& db, qint64 projectId) {
  return db.scalar(QStringLiteral("SELECT COALESCE(sum(darsad), 0) FROM ushoraka WHERE prjid = ?"), {projectId})
      .toDouble();
}

// The join leaves out a partner whose code has no row in `mashkhas`, though projectShareSum()
// still counts his share.
QList<PartnerRow> projectPartners(Database& db, qint64 projectId) {
  QList<PartnerRow> rows;
  QSqlQuery q = db.query(QStringLiteral("SELECT b.address, b.phone, b.esm, a.darsad, a.shid, a.prjid "
                                        "FROM ushoraka a, mashkhas b WHERE a.prjid = ? AND a.shid = b.code "
                                        "ORDER BY b.esm"),
                         {projectId});
  while (q.next())
    rows << PartnerRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toDouble(), q.value(4).toLongLong(), q.value(5).toLongLong()};
  return rows;
}

// The project's row is locked rather than the partner rows, because a partner about to be inserted
// has no row to lock yet.
void holdProjectShares(Database& db, qint64 projectId) {
  lockRowAsRead(db, QStringLiteral("SELECT ProID FROM uprj WHERE ProID = ?"), {projectId}, {});
}

namespace {
// Compared in hundredths of a percent: 46.66 + 24.32 + 29.02 is 100.
bool partnerSharesPass100(double shares) { return std::llround(shares * 100) > 10'000; }
}  // namespace

// The lock comes before the sum; a sum read earlier could miss a share saved by another computer.
// The person's own row is left out of it: with others at 70 and his 20 raised to 30 the total is
// 100 and passes, while 30.01 gives 10001 hundredths and is refused.
void requireSharesWithin100(Database& db, qint64 projectId, qint64 personCode, double share) {
  holdProjectShares(db, projectId);
  const double others =
      db.scalar(QStringLiteral("SELECT COALESCE(sum(darsad), 0) FROM ushoraka WHERE prjid = ? AND shid <> ?"),
                {projectId, personCode})
          .toDouble();
  if (partnerSharesPass100(others + share)) throw DataRuleRefusal(persontext::sharesAbove100());
}

void storeProjectPartner(Database& db, qint64 projectId, qint64 personCode, double share) {
  requireSharesWithin100(db, projectId, personCode, share);
  TableWriter::of(db).insert(QStringLiteral("ushoraka"), QStringLiteral("prjid,shid,darsad"),
                             {projectId, personCode, share});
}

bool addProjectPartner(Database& db, qint64 projectId, qint64 personCode, const QString& shareText,
                       double otherShares, const QString& caption) {
  double share = 0;
  try {
    share = toFloat(shareText.trimmed());
  } catch (const ConversionError&) {
    fail(caption, digitConversionErrorText());
    return false;
  }
  if (share < 0) {
    fail(caption, digitConversionErrorText());
    return false;
  }
  // The window's sum, so that the refusal comes before the question.
  if (partnerSharesPass100(share + otherShares)) {
    showDlg(0, caption, persontext::sharesAbove100());
    return false;
  }
  if (share == 0 && !ask(caption, persontext::zeroShareQuestion()))
    return false;
  try {
    BooksTransaction tx(db);
    storeProjectPartner(db, projectId, personCode, share);
    tx.commit();
  } catch (const DataRuleRefusal& e) {
    // Past 100 with a partner another computer added or raised meanwhile,
    // or the project gone.
    showDlg(0, caption, e.text());
    return false;
  } catch (const DbError& e) {
    // Only a repeated partner is answered here; any other database error goes on to the caller.
    // The transaction was not committed on this path.
    if (e.kind() != DbError::Kind::UniqueViolation) throw;
    showDlg(0, caption, persontext::partnerAlreadyAdded());
    return false;
  }
  return true;
}
