/*
 * Turns stored filter choices into a select on a persons' master table, holds the rows it reads in
 * a table model, and totals, colours, searches, exports and deletes persons. Choices go from the
 * preference records through loadPersonsFilter to buildPersonsQuery, whose text and bound values
 * PersonsListModel::fill runs. The model keeps numbers in its rows and texts as references into
 * one shared store, so both are cleared and refilled together. Choices are saved as list
 * positions, so the caption lists and the column arrays behind them must keep the same order. The
 * delete works on the database and announces the change; it does not touch the model.
 */
#include "persons/persons_list.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "books/action_rules.h"
#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/dialect.h"
#include "foundation/db/query_routines.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/list_routines.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "persons/person_texts.h"

namespace {

// Parallel to personsSortFieldCaptions: sortField 3 shows as مانده and sorts by mondeh. Reordering
// one list alone, or both, changes what an already stored index means.
const char* const kPersonSortColumns[] = {"tarikh", "code", "gooroh", "mondeh", "esm"};
// Compared with 0 in buildPersonsQuery, in the order of personsBalanceCaptions: index 0 gives
// mondeh>0, index 1 mondeh<0, index 2 mondeh=0.
const char* const kBalanceOperators[] = {">", "<", "="};
// Same order as personsTextFieldCaptions; index 3 is the guarantor's notes, tozihatzamen.
const char* const kTextColumns[] = {"address", "phone", "tozihat", "tozihatzamen", "gooroh", "esm", "ezamen"};
const char* const kNumberColumns[] = {"saghf", "mondeh"};
// Serves both as the captions of personsOperators and as the SQL operators, so the two cannot
// drift apart; the saved operatorIndex still depends on this order.
const char* const kPersonsListOperators[] = {"<", "<=", "<>", "=", ">", ">="};

const QString kPersonsListGroup = QStringLiteral("mashkhas");

bool prefBool(Database& prefDb, int n) { return readPrefBool(prefDb, kPersonsListGroup, n); }
int prefInt(Database& prefDb, int n) { return readPrefInt(prefDb, kPersonsListGroup, n); }

QStringList fromUtf16(std::initializer_list<const char16_t*> texts) {
  QStringList list;
  for (const char16_t* t : texts) list << QString::fromUtf16(t);
  return list;
}

}  // namespace

QStringList personsSortFieldCaptions() { return fromUtf16({u"تاریخ", u"كد", u"گروه", u"مانده", u"نام"}); }
QStringList personsSortDirectionCaptions() { return fromUtf16({u"صعودی", u"نزولی"}); }
QStringList personsBalanceCaptions() { return fromUtf16({u"بدهكاران", u"بستانكاران", u"مانده هاي صفر"}); }
QStringList personsTextFieldCaptions() {
  return fromUtf16({u"آدرس", u"تلفن", u"توضیحات", u"توضیحات ضامن", u"گروه", u"نام", u"نام ضامن"});
}
QStringList personsLikeCaptions() { return fromUtf16({u"ـــ", u"غیر"}); }
QStringList personsNumberFieldCaptions() { return fromUtf16({u"سقف", u"مانده"}); }
QStringList personsOperators() {
  QStringList ops;
  for (const char* op : kPersonsListOperators) ops << QString::fromLatin1(op);
  return ops;
}

// Record numbers 0 to 12 are the positions of the values in savePersonsFilter, so a new choice has
// to be added at the same place in both, best at the end.
PersonsFilterChoices loadPersonsFilter(Database& prefDb) {
  PersonsFilterChoices c;
  c.sortField = prefInt(prefDb, 0);
  c.sortDirection = prefInt(prefDb, 1);
  c.balanceOn = prefBool(prefDb, 2);
  c.balanceIndex = prefInt(prefDb, 3);
  c.group = readPref(prefDb, kPersonsListGroup, 4);
  c.autoShow = prefBool(prefDb, 5);
  c.advancedOpen = prefBool(prefDb, 6);
  c.textField = prefInt(prefDb, 7);
  c.likeIndex = prefInt(prefDb, 8);
  c.pattern = readPref(prefDb, kPersonsListGroup, 9);
  c.operatorIndex = prefInt(prefDb, 10);
  c.compareValue = readPref(prefDb, kPersonsListGroup, 11);
  c.numberField = prefInt(prefDb, 12);
  // A missing record reads "0": no group was ever chosen, every group is
  // listed; an edit never saved has no text.
  if (c.group == QLatin1String("0")) c.group = persontext::allPersons();
  // With the advanced part open, "0" may be what the user typed and is kept. With it closed, the
  // text is cleared; nothing is lost for the select, which ignores both advanced texts then.
  if (c.pattern == QLatin1String("0") && !c.advancedOpen) c.pattern.clear();
  if (c.compareValue == QLatin1String("0") && !c.advancedOpen) c.compareValue.clear();
  return c;
}

void savePersonsFilter(Database& prefDb, const PersonsFilterChoices& c) {
  auto b = [](bool v) { return settingBoolText(v); };
  auto i = [](int v) { return QString::number(v); };
  // Thirteen values whose order is the record numbering that loadPersonsFilter reads back;
  // autoShow must stay at position 5, which personsFilterAutoShow reads on its own.
  const QStringList values = {i(c.sortField),     i(c.sortDirection), b(c.balanceOn), i(c.balanceIndex), c.group,
                              b(c.autoShow),      b(c.advancedOpen),  i(c.textField), i(c.likeIndex),    c.pattern,
                              i(c.operatorIndex), c.compareValue,     i(c.numberField)};
  writePrefGroup(prefDb, kPersonsListGroup, values);
}

bool personsFilterAutoShow(Database& prefDb) { return listFilterShowsFirst(prefDb, kPersonsListGroup, 5); }

// Only the checked table name and entries of the fixed arrays enter the SQL text; what the user
// typed goes into q.values, appended in the order of the placeholders. For example, group "A",
// balanceIndex 1 and sortField 3 descending give the lines "where gooroh=?", "and mondeh<0" and
// "order by mondeh Desc, code Desc", with "A" as the one bound value.
PersonsQuery buildPersonsQuery(const PersonBook& book, const PersonsFilterChoices& c) {
  PersonsQuery q;
  q.sql = QStringLiteral("select * from ") + checkedIdentifier(book.masterTable());
  bool where = false;
  // Starts a new line with "where" for the first condition and "and" for later ones, so each
  // optional condition calls it just before adding its text. With no condition the select has no
  // where at all.
  auto next = [&] {
    q.sql += QLatin1Char('\r') + (where ? QStringLiteral("and ") : QStringLiteral("where "));
    where = true;
  };
  if (c.group != persontext::allPersons()) {
    next();
    q.sql += QStringLiteral("gooroh=?");
    q.values << c.group;
  }
  if (c.balanceOn) {
    next();
    q.sql += QStringLiteral("mondeh") + pickFixed(kBalanceOperators, c.balanceIndex) + QStringLiteral("0");
  }
  // An empty pattern adds no condition, and a closed advanced part switches off its texts even
  // when they are still stored.
  if (c.advancedOpen && !c.pattern.isEmpty()) {
    // The user's own pattern: "%" and "_" are wildcards here, as the
    // dialog's help says, nothing else is special (a backslash is a
    // backslash) and letter case does not count, alike on both engines.
    next();
    // likeIndex 1 asks for the negated match; any other value asks for the plain one.
    q.sql += likeIgnoringCase(pickFixed(kTextColumns, c.textField), c.likeIndex == 1);
    q.values << userPattern(c.pattern);
  }
  // Text of spaces alone counts as no comparison, so it never reaches the conversion and raises no
  // error.
  if (c.advancedOpen && !c.compareValue.trimmed().isEmpty()) {
    double value = 0;
    try {
      value = toFloat(c.compareValue.trimmed());
    } catch (const ConversionError&) {
      throw AppError(digitConversionErrorText());
    }
    next();
    q.sql += pickFixed(kNumberColumns, c.numberField) + pickFixed(kPersonsListOperators, c.operatorIndex) +
             QStringLiteral("?");
    q.values << value;
  }
  // The code breaks ties, so both engines list equal keys alike.
  const QString dir = c.sortDirection == 1 ? QStringLiteral("Desc") : QStringLiteral("Asc");
  const QString field = pickFixed(kPersonSortColumns, c.sortField);
  q.sql += QStringLiteral("\rorder by ") + field + QLatin1Char(' ') + dir;
  // The tie-breaker follows the chosen direction. It is left out when code is already the sort
  // column, so that the column is not named twice.
  if (field != QLatin1String("code")) q.sql += QStringLiteral(", code ") + dir;
  return q;
}

// In the order of PersonsColumn. headerData indexes this list for every section below
// kPersonsColumns, so it needs an entry for each column.
QStringList personsColumnCaptions() {
  return fromUtf16({u"سقف اعتباری", u"آدرس", u"گروه", u"تلفن", u"مانده", u"تاريخ", u"اسم", u"كد", u"رديف",
                    u"توضيحات", u"اسم ضامن/معرف", u"توضيحات ضامن/معرف"});
}

// Same column order as personsColumnCaptions; the entries differ for the ceiling, the notes and
// the two guarantor columns.
QStringList personsPlaceholderNames() {
  return fromUtf16({u"saghf", u"آدرس", u"گروه", u"تلفن", u"مانده", u"تاريخ", u"اسم", u"كد", u"رديف", u"tozihat",
                    u"esmzamen", u"tozihatzamen"});
}

// One width per column in PersonsColumn order; the first belongs to the hidden ceiling column.
QList<int> personsDefaultColumnWidths() { return {1, 80, 50, 120, 80, 70, 135, 33, 35, 96, 96, 96}; }

QColor personsCreditorColour() { return QColor(255, 164, 164); }
QColor personsDebtorColour() { return QColor(183, 219, 255); }

double PersonsTotals::net() const {
  // Each sum as it shows: balances of 0.1, 0.2 and -0.3 cancel, although their
  // binary sums differ in the last bit.
  return roundTo(debtors, 3) + roundTo(creditors, 3);
}

// The sign is tested on the rounded net, so an exact comparison with 0 is enough. Debtors 1500 and
// creditors -2000 give net -500, shown as 500 followed by the creditors' wording.
QString PersonsTotals::netText() const {
  const double n = net();
  if (n > 0) return formatAmount(n) + QLatin1Char(' ') + persontext::netDebtors();
  if (n < 0) return formatAmount(-n) + QLatin1Char(' ') + persontext::netCreditors();
  return QStringLiteral("0");
}

// An even net is white here, while a single row with balance 0 gets the debtor colour in
// PersonsListModel::data.
QColor PersonsTotals::netColour() const {
  const double n = net();
  if (n > 0) return personsDebtorColour();
  if (n < 0) return personsCreditorColour();
  return QColor(Qt::white);
}

// A balance of 0 falls on the creditor side, where it adds nothing: 100, -40 and 0 give debtors
// 100 and creditors -40.
PersonsTotals personsTotals(const QList<double>& balances) {
  PersonsTotals t;
  for (double b : balances) (b > 0 ? t.debtors : t.creditors) += b;
  return t;
}

// The creditors' sum is kept at or below 0, so it is negated to print as a positive amount beside
// its label.
QString personsPrintFooter(const PersonsTotals& t) {
  const QString gap = QStringLiteral("    ");
  const QString colon = QStringLiteral(" : ");
  return persontext::debtorsLabel() + colon + formatAmount(t.debtors) + gap + persontext::creditorsLabel() + colon +
         formatAmount(-t.creditors) + gap + persontext::totalLabel() + colon + t.netText();
}

// Four lines parted by carriage returns; the third is a rule drawn from 34 tatweel characters
// (U+0640). A net of 0 takes the same branch as a positive one.
QString personsSumText(const PersonsTotals& t, const QString& currencyWord) {
  const double net = t.net();
  const QString unit = QLatin1Char(' ') + currencyWord;
  return formatAmount(t.debtors) + unit + persontext::creditorWord() + QLatin1Char('\r') + formatAmount(-t.creditors) +
         unit + persontext::debtorWord() + QLatin1Char('\r') + QString(34, QChar(0x0640)) + QLatin1Char('\r') +
         (net < 0 ? formatAmount(-net) + unit + persontext::debtorWord()
                  : formatAmount(net) + unit + persontext::creditorWord());
}

// ---------------------------------------------------------------- the model

PersonsListModel::PersonsListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Rows hold references into texts_, so the two are emptied together, inside one model reset that
// makes attached views drop their indexes.
void PersonsListModel::clear() {
  beginResetModel();
  rows_.clear();
  texts_.clear();
  endResetModel();
}

// The select runs before the reset begins, so an exception raised by the query would leave the
// previous rows in place.
void PersonsListModel::fill(Database& db, const PersonsQuery& query, const std::function<bool(int)>& step) {
  QSqlQuery q = db.query(query.sql, query.values);
  const QSqlRecord rec = q.record();
  // Columns are looked up by name once, because "select *" leaves their order to the table.
  const int cCode = rec.indexOf(QStringLiteral("code"));
  const int cEsm = rec.indexOf(QStringLiteral("esm"));
  const int cMondeh = rec.indexOf(QStringLiteral("mondeh"));
  const int cPhone = rec.indexOf(QStringLiteral("phone"));
  const int cAddress = rec.indexOf(QStringLiteral("address"));
  const int cGroup = rec.indexOf(QStringLiteral("gooroh"));
  const int cNotes = rec.indexOf(QStringLiteral("tozihat"));
  const int cGuarantor = rec.indexOf(QStringLiteral("ezamen"));
  const int cGuarantorNotes = rec.indexOf(QStringLiteral("tozihatzamen"));
  const int cSaghf = rec.indexOf(QStringLiteral("saghf"));
  const int cDate = rec.indexOf(QStringLiteral("tarikh"));
  // From here to endResetModel the model is being rebuilt, and `step` is called in between, so a
  // callback must not read the model or work with its indexes.
  beginResetModel();
  rows_.clear();
  texts_.clear();
  while (q.next()) {
    StoredRow r;
    r.code = q.value(cCode).toLongLong();
    r.esm = texts_.add(q.value(cEsm));
    r.mondeh = q.value(cMondeh).toDouble();
    r.phone = texts_.add(q.value(cPhone));
    r.address = texts_.add(q.value(cAddress));
    r.gooroh = texts_.add(q.value(cGroup));
    r.tozihat = texts_.add(q.value(cNotes));
    r.ezamen = texts_.add(q.value(cGuarantor));
    r.tozihatzamen = texts_.add(q.value(cGuarantorNotes));
    r.saghf = q.value(cSaghf).toDouble();
    r.tarikh = texts_.add(q.value(cDate));
    rows_.push_back(r);
    const int n = static_cast<int>(rows_.size());
    // The low eight bits are 0 at 256, 512, 768 and so on. A stop leaves through break rather than
    // return, so endResetModel still runs and the rows read so far stay usable.
    if (step && (n & 255) == 0 && !step(n)) break;
  }
  endResetModel();
}

// The index is not checked here; callers pass 0 to rowCount() - 1.
PersonListRow PersonsListModel::row(int i) const {
  const StoredRow& s = rows_[i];
  PersonListRow r;
  r.code = s.code;
  r.esm = texts_.text(s.esm);
  r.mondeh = s.mondeh;
  r.phone = texts_.text(s.phone);
  r.address = texts_.text(s.address);
  r.gooroh = texts_.text(s.gooroh);
  r.tozihat = texts_.text(s.tozihat);
  r.ezamen = texts_.text(s.ezamen);
  r.tozihatzamen = texts_.text(s.tozihatzamen);
  r.saghf = s.saghf;
  r.tarikh = texts_.text(s.tarikh);
  return r;
}

// Sums the rows held, so after a stopped fill the totals cover only the part that was read.
PersonsTotals PersonsListModel::totals() const {
  QList<double> balances;
  balances.reserve(rowCount());
  for (int i = 0; i < rowCount(); ++i) balances << rows_[i].mondeh;
  return personsTotals(balances);
}

QString PersonsListModel::cellText(int i, int column) const {
  const StoredRow& r = rows_[i];
  switch (column) {
    case kPerSaghf: return shortestDecimal(r.saghf);
    case kPerAddress: return texts_.text(r.address);
    case kPerGroup: return texts_.text(r.gooroh);
    case kPerPhone: return texts_.text(r.phone);
    case kPerBalance: return formatAmount(r.mondeh);
    case kPerDate: return texts_.text(r.tarikh);
    case kPerName: return texts_.text(r.esm);
    case kPerCode: return QString::number(r.code);
    // The row number is the position in the current order, counted from 1, not a stored value; it
    // changes with the sort.
    case kPerNumber: return QString::number(i + 1);
    case kPerNotes: return texts_.text(r.tozihat);
    case kPerGuarantor: return texts_.text(r.ezamen);
    case kPerGuarantorNotes: return texts_.text(r.tozihatzamen);
    default: return QString();
  }
}

QString PersonsListModel::detailsText(int i) const {
  const StoredRow& r = rows_[i];
  return persontext::ceilingDetail() + formatAmount(r.saghf) + persontext::notesDetail() + texts_.text(r.tozihat) +
         QLatin1Char('\n') + persontext::guarantorDetail() + texts_.text(r.ezamen) +
         persontext::guarantorNotesDetail() + texts_.text(r.tozihatzamen);
}

// A table has no child rows, so a valid parent gives 0, as Qt expects of table models.
int PersonsListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PersonsListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kPersonsColumns; }

QVariant PersonsListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  // The person's code answers for every column of the row, which identifies the row independently
  // of its position.
  if (role == kListRowKeyRole) return rows_[index.row()].code;
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
  if (role == Qt::BackgroundRole && index.column() == kPerBalance)
    return rows_[index.row()].mondeh < 0 ? personsCreditorColour() : personsDebtorColour();
  if (role == Qt::TextAlignmentRole && index.column() == kPerBalance)
    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  return QVariant();
}

QVariant PersonsListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kPersonsColumns)
    return personsColumnCaptions().at(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PersonsListModel::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
}

QStringList PersonsListModel::mimeTypes() const { return listRowsMimeTypes(); }

QMimeData* PersonsListModel::mimeData(const QModelIndexList& indexes) const { return listRowsMimeData(this, indexes); }

// Results follow the order of `rows`, and each inner list has kPersonsColumns cells in
// PersonsColumn order, the hidden ceiling included.
QList<QStringList> personsRowTexts(const PersonsListModel& model, const QList<int>& rows) {
  QList<QStringList> out;
  for (int r : rows) {
    QStringList cells;
    for (int c = 0; c < kPersonsColumns; ++c) cells << model.cellText(r, c);
    out << cells;
  }
  return out;
}

int findPersonRow(const PersonsListModel& model, const QString& text) {
  if (text.isEmpty()) return -1;
  // Digits are normalised only for the code comparison; the name is compared with the text as
  // given. Codes compare as text, so "012" does not find code 12.
  const QString code = latinDigits(text);
  for (int i = 0; i < model.rowCount(); ++i)
    if (model.name(i) == text || QString::number(model.code(i)) == code) return i;
  return -1;
}

// ---------------------------------------------------------------- delete

PersonsDeleteResult deletePersons(const PostingContext& ctx, const PersonBook& book, const QList<PersonRef>& persons,
                                  const QString& caption, const std::function<bool(int)>& step) {
  PersonsDeleteResult result;
  const QString del = persontext::deleteCaption();
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused(), {9});
    return result;
  }
  if (persons.isEmpty()) {
    warn(del, persontext::noRowSelected(), {12});
    return result;
  }
  if (!confirm(del, persontext::deleteQuestion(), DefaultAnswer::No, {12})) return result;
  result.asked = true;

  Database& db = ctx.db;
  // Ledger and archive rows refer to a person by name in esmcode, so the name is bound twice, once
  // for each half of the union. A single row from either table is enough to refuse the delete.
  const QString probe = QStringLiteral("SELECT fchcode FROM ") + checkedIdentifier(book.ledgerTable) +
                        QStringLiteral(" WHERE esmcode=? UNION SELECT fchcode FROM ") +
                        checkedIdentifier(book.archiveTable()) + QStringLiteral(" WHERE esmcode=?");
  int done = 0;
  for (const PersonRef& p : persons) {
    // The default person is refused before the probe, whether or not it has ledger rows.
    if (p.esm == words::personDefault()) {
      ++result.refused;
      inform(caption, persontext::cannotDeleteZero(), {9});
    } else if (db.query(probe, {p.esm, p.esm}).next()) {
      ++result.refused;
      warn(del, persontext::personHasRows(p.esm));
    } else {
      // The try sits inside the loop, so a failure counts as a refusal of this person and the loop
      // goes on to the next.
      try {
        const QString code = QString::number(p.code);
        // The deletion log, both removals and the day-book row belong to one transaction, so the
        // commit must stay after all of them. The master row is found by name, the WSHNames row by
        // code.
        BooksTransaction tx(db);
        logDeletedRecord(db, QStringLiteral("WSHNames"), code);
        TableWriter::of(db).remove(book.masterTable(), {eq(QStringLiteral("esm"), p.esm)}, true);
        TableWriter::of(db).remove(QStringLiteral("WSHNames"), {eq(QStringLiteral("shcode"), p.code)}, true);
        insertNoteRow(db, tx.noteMoment(ctx), book.bookWord, words::opDelete(),
                      persontext::personDeletedJournal() + p.esm + persontext::codeTag() + code, ctx.user);
        tx.commit();
        // Counted only once the commit has returned; a commit that raises is counted as refused
        // instead.
        ++result.deleted;
      } catch (const std::exception& e) {
        ++result.refused;
        failWith(persontext::errorCaption(), persontext::processErrorCr(), e, {9});
      }
    }
    // Counts refused persons as well as deleted ones, so the progress given to `step` reaches the
    // size of the selection. Stopping keeps the deletions already committed.
    ++done;
    if (step && !step(done)) {
      result.cancelled = true;
      break;
    }
  }
  // One announcement after the loop covers all deletions; when nothing was deleted, none is sent.
  if (result.deleted > 0) ChangeNotifier::announce({personTables(), false});
  // The plain message needs a run without refusals or a stop. Five persons of whom one has ledger
  // rows end with the counts 4 and 1.
  if (result.refused == 0 && !result.cancelled)
    inform(del, persontext::deleteDone());
  else
    inform(del, persontext::deleteCounts(result.deleted, result.refused));
  return result;
}
