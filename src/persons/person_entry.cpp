#include "persons/person_entry.h"

#include <QMap>
#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/opening_balances.h"
#include "books/schema/schema.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "persons/person_texts.h"

namespace {

// A typed amount; a text that is no number reads as 0 (the amount edits let
// only numbers through).
double typedAmount(const QString& text) {
  try {
    return toFloat(text.trimmed());
  } catch (const ConversionError&) {
    return 0;
  }
}

PersonRefusal refusal(char kind, const QString& text, PersonFocus focus = PersonFocus::None) {
  return PersonRefusal{QLatin1Char(kind), text, focus};
}

// Whether another person of either book has the name: for a change, a person
// of another code.
bool nameTaken(Database& db, const QString& name, const QString& ownCode, bool change) {
  QSqlQuery q = db.query(
      QStringLiteral("SELECT code FROM mashkhas WHERE esm = ? UNION ALL SELECT code FROM mashkhas2 WHERE esm = ?"),
      {name, name});
  while (q.next())
    if (!change || q.value(0).toString() != ownCode.trimmed()) return true;
  return false;
}

PersonRow personRow(const PersonEntry& e, const QVariant& tarikh) {
  PersonRow p;
  p.esm = e.name.trimmed();
  p.phone = e.phone;
  p.address = e.address;
  p.gooroh = e.group;
  p.tozihat = e.notes;
  p.ezamen = e.guarantor;
  p.tozihatzamen = e.guarantorNotes;
  p.saghf = typedAmount(e.ceiling);
  p.tarikh = tarikh;
  return p;
}

// Replaces the whole value of a name column.
void renameColumn(Database& db, const QString& table, const QString& column, const QString& oldName,
                  const QString& newName) {
  TableWriter::of(db).update(table, {setTo(column, newName)}, {eq(column, oldName)});
}

// A person-to-person row's text with the name the posting wrote there for
// its pair's other party `oldName` put as `newName`. The pair's other row
// (`partnerText`) tells which the row is: the first party's reads
// "به حساب " + other + "-" + description, the other party's description +
// "-به حساب " + first, both with the same description, which stays as typed
// even where it names the person itself. A text cut short by its column
// falls back to the lead, then the tail.
QString renamedPairText(const QString& text, const QString& esmcode, const QString& partnerText,
                        const QString& oldName, const QString& newName) {
  const QString lead = persontext::toAccount() + oldName + QLatin1Char('-');
  const QString tail = persontext::toAccountTail() + oldName;
  if (text.startsWith(lead) && partnerText == text.mid(lead.size()) + persontext::toAccountTail() + esmcode)
    return persontext::toAccount() + newName + text.mid(lead.size() - 1);
  if (text.endsWith(tail) &&
      partnerText == persontext::toAccount() + esmcode + QLatin1Char('-') + text.left(text.size() - tail.size()))
    return text.left(text.size() - tail.size()) + persontext::toAccountTail() + newName;
  return renameInToAccountText(text, oldName, newName);
}

// The descriptions of person-to-person rows whose pair's other row is the
// renamed person's: the posting named him there. A pair lives in one book,
// its rows live or archived; rows of other pairs are left alone, whatever
// their text holds. Runs before the ledgers' names are rewritten.
void renameInToAccountRows(Database& db, const PersonBook& book, const QString& oldName, const QString& newName) {
  struct PairRow {
    QString table;
    QString esmcode;
    QString sharh;
  };
  const QString ledger = checkedIdentifier(book.ledgerTable);
  const QString archive = checkedIdentifier(book.archiveTable());
  const QString keys = QStringLiteral("SELECT fchcode FROM ") + ledger +
                       QStringLiteral(" WHERE kind = 's' AND esmcode = ? UNION SELECT fchcode FROM ") + archive +
                       QStringLiteral(" WHERE kind = 's' AND esmcode = ?");
  QMap<qint64, QList<PairRow>> pairs;
  for (const QString& table : {ledger, archive}) {
    QSqlQuery q = db.query(QStringLiteral("SELECT fchcode, esmcode, sharh FROM ") + table +
                               QStringLiteral(" WHERE kind = 's' AND fchcode IN (") + keys + QLatin1Char(')'),
                           {oldName, oldName});
    while (q.next()) pairs[q.value(0).toLongLong()] << PairRow{table, q.value(1).toString(), q.value(2).toString()};
  }
  for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
    const QList<PairRow>& rows = it.value();
    for (int i = 0; i < rows.size(); ++i) {
      const PairRow* partner = nullptr;
      for (int j = 0; j < rows.size() && !partner; ++j)
        if (j != i && rows[j].esmcode == oldName) partner = &rows[j];
      if (!partner) continue;
      const PairRow& r = rows[i];
      const QString renamed = renamedPairText(r.sharh, r.esmcode, partner->sharh, oldName, newName);
      if (renamed == r.sharh) continue;
      // A longer name is cut with the description's end, as a posting cuts it.
      TableWriter::of(db).update(
          r.table, {setTo(QStringLiteral("sharh"), cutToColumn(r.table, QStringLiteral("sharh"), renamed))},
          {eq(QStringLiteral("fchcode"), it.key()), eq(QStringLiteral("kind"), QStringLiteral("s")),
           eq(QStringLiteral("esmcode"), r.esmcode), eq(QStringLiteral("sharh"), r.sharh)});
    }
  }
}

void journalPersonChange(const PostingContext& ctx, const PersonBook& book, const QString& amal, const QString& text,
             const NoteMoment& at) {
  insertNoteRow(ctx.db, at, book.bookWord, amal, text, ctx.user);
}

}  // namespace

PersonBook PersonBook::persons() { return {words::ledgerPersons(), words::bookPersons()}; }
PersonBook PersonBook::capital() { return {words::ledgerCapital(), words::bookCapital()}; }
PersonBook PersonBook::ofLedger(const QString& ledgerTable) {
  return ledgerTable.compare(words::ledgerCapital(), Qt::CaseInsensitive) == 0 ? capital() : persons();
}
bool PersonBook::isCapital() const { return ledgerTable.compare(words::ledgerCapital(), Qt::CaseInsensitive) == 0; }

std::optional<PersonRefusal> checkPersonEntry(Database& db, const PersonBook& book, const PersonEntry& e,
                                              bool taxChecksOff) {
  const QString name = e.name.trimmed();
  if (name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')))
    return refusal('i', persontext::badName(), PersonFocus::Name);
  if (e.change && e.oldName == words::personDefault()) return refusal('i', persontext::cannotChangeZero());
  if (name == persontext::studioName()) return refusal('w', persontext::cannotCreateStudio(), PersonFocus::Name);
  if (e.group.trimmed().isEmpty()) return refusal('e', persontext::noGroup(), PersonFocus::Group);
  if (name == words::personDefault()) return refusal('w', persontext::cannotCreateZero(), PersonFocus::Name);
  // The capital account is the program's own, made in the capital book by
  // the first opening balance; a change of it that keeps its name passes.
  if (name == words::personCapital() && !(e.change && e.oldName == name))
    return refusal('w', persontext::cannotCreateCapital(), PersonFocus::Name);
  if (name.isEmpty()) return refusal('w', persontext::noName(), PersonFocus::Name);
  if (!fitsColumn(book.masterTable(), QStringLiteral("esm"), name))
    return refusal('w', personNameTooLongText(textColumnSize(book.masterTable(), QStringLiteral("esm"))),
                   PersonFocus::Name);
  if (!book.isCapital() && !taxChecksOff && !isValidAddress(e.address, false))
    return refusal('i', persontext::enterAddress(), PersonFocus::Address);
  if (!e.change && typedAmount(e.balance) != 0 && e.balanceKind < 0)
    return refusal('w', persontext::chooseBalanceKind(), PersonFocus::BalanceKind);
  if (name.endsWith(QLatin1Char('_'))) return refusal('e', persontext::underscoreName(), PersonFocus::Name);
  if (nameTaken(db, name, e.code, e.change)) return refusal('w', persontext::nameExists(name), PersonFocus::Name);
  return std::nullopt;
}

bool taxIdentityRequired(const PersonBook& book, bool taxChecksOff) { return !book.isCapital() && !taxChecksOff; }

QString nextPersonCodeShown(Database& db, bool bothBooks) {
  const double top = selectAggregate(db, QStringLiteral("mashkhas"), QStringLiteral("code"), QStringLiteral("max"),
                                     QString(), QVariant(), bothBooks ? QStringLiteral("mashkhas2") : QString());
  return QString::number(static_cast<qint64>(top) + 1);
}

QString saveNewPerson(const PostingContext& ctx, const PersonBook& book, const PersonEntry& e,
                      const std::optional<TaxIdentity>& identity) {
  Database& db = ctx.db;
  const QString d = ctx.nowDateTime();
  const QString name = e.name.trimmed();
  // An opening balance belongs to the first fiscal year only.
  const double amount = FiscalYearGuard::isFirstYearActive(db) ? typedAmount(e.balance) : 0;
  BooksTransaction tx(db);
  // The person's rows in the books (its opening balance, or rows of nothing)
  // carry the moment of the save.
  const PostingMoment at = tx.check(d);
  const QString code = insertPerson(db, book.masterTable(), personRow(e, momentValue(at)));
  journalPersonChange(ctx, book, words::opAdd(),
                      persontext::personCreatedJournal() + name + persontext::codeTag() + code, NoteMoment(at));
  postPersonOpeningBalance(ctx, at, name, amount, e.balanceKind != 0, book.ledgerTable);
  if (!book.isCapital() && identity) insertTaxIdentity(db, *identity, code);
  tx.commit();
  ChangeNotifier::announce({personTables(), true});
  return code;
}

void saveChangedPerson(const PostingContext& ctx, const PersonBook& book, const PersonEntry& e,
                       const std::optional<TaxIdentity>& identity) {
  Session::instance().requireChangeDelete();
  Database& db = ctx.db;
  const QString d = ctx.nowDateTime();
  // Texts held to their columns as for a new person: the name refused when
  // longer than its column (the rules refused it first), the others cut.
  const QString table = book.masterTable();
  PersonRow p = personRow(e, d);
  if (!fitsColumn(table, QStringLiteral("esm"), p.esm))
    throw AppError(personNameTooLongText(textColumnSize(table, QStringLiteral("esm"))));
  const std::pair<QString*, const char*> texts[] = {{&p.phone, "phone"},     {&p.gooroh, "gooroh"},
                                                     {&p.tozihat, "tozihat"}, {&p.address, "address"},
                                                     {&p.ezamen, "ezamen"},   {&p.tozihatzamen, "tozihatzamen"}};
  for (const auto& [text, column] : texts) *text = cutToColumn(table, QLatin1String(column), *text);
  BooksTransaction tx(db);
  updateCheckedWhere(db, book.masterTable(),
                     {setTo(QStringLiteral("esm"), p.esm), setTo(QStringLiteral("phone"), p.phone),
                      setTo(QStringLiteral("gooroh"), p.gooroh), setTo(QStringLiteral("tozihat"), p.tozihat),
                      setTo(QStringLiteral("address"), p.address),
                      setTo(QStringLiteral("tozihatzamen"), p.tozihatzamen), setTo(QStringLiteral("ezamen"), p.ezamen),
                      setTo(QStringLiteral("saghf"), p.saghf)},
                     {eq(QStringLiteral("esm"), e.oldName)}, true, p.esm);
  if (!book.isCapital() && identity) updateTaxIdentity(db, *identity, d);
  if (p.esm != e.oldName) renamePersonEverywhere(db, book, e.oldName, p.esm, e.code);
  journalPersonChange(ctx, book, words::opChange(),
          persontext::personChangedJournal() + e.oldName + persontext::toWord() + p.esm + persontext::codeTag() +
              e.code.trimmed(),
          tx.noteMoment(ctx));
  tx.commit();
  ChangeNotifier::announce({personTables(), false});
}

void renamePersonEverywhere(Database& db, const PersonBook& book, const QString& oldName, const QString& newName,
                            const QString& code) {
  const QList<std::pair<QString, QString>> columns = {
      {QStringLiteral("faktor01"), QStringLiteral("esmcode")}, {QStringLiteral("bfaktor01"), QStringLiteral("esmcode")},
      {book.ledgerTable, QStringLiteral("esmcode")},          {book.archiveTable(), QStringLiteral("esmcode")},
      {QStringLiteral("checkk"), QStringLiteral("esmcode")},   {QStringLiteral("bcheckk"), QStringLiteral("esmcode")},
      {QStringLiteral("faktorl"), QStringLiteral("esm")},      {QStringLiteral("bfaktorl"), QStringLiteral("esm")},
      {QStringLiteral("bon"), QStringLiteral("esm")},          {QStringLiteral("obank"), QStringLiteral("esm")},
      {QStringLiteral("uhazineh"), QStringLiteral("esm")},     {QStringLiteral("umasaleh"), QStringLiteral("esm")},
      {QStringLiteral("uvhfak"), QStringLiteral("esm")},       {QStringLiteral("uzamin"), QStringLiteral("esmcode")}};
  // The pairs are found by the name their rows still hold.
  renameInToAccountRows(db, book, oldName, newName);
  for (const auto& [table, column] : columns) renameColumn(db, table, column, oldName, newName);
  // Expense descriptions that are the name itself.
  for (const char* table : {"hazineh", "bhazineh"})
    renameColumn(db, QLatin1String(table), QStringLiteral("sharh"), oldName, newName);
  // Received cheques spent to the person name it as their recipient.
  for (const char* table : {"checkk", "bcheckk"})
    TableWriter::of(db).update(
        QLatin1String(table), {setTo(QStringLiteral("bankhesab"), newName)},
        {eq(QStringLiteral("status"), words::chequeSpent()), eq(QStringLiteral("bankhesab"), oldName)});
  TableWriter::of(db).update(QStringLiteral("WSHNames"), {setTo(QStringLiteral("shname"), newName)},
                             {eq(QStringLiteral("shcode"), code.trimmed().toLongLong())}, NoRow::ChangedOrDeleted);
}

QString renameInToAccountText(const QString& text, const QString& oldName, const QString& newName) {
  const QString lead = persontext::toAccount() + oldName;
  const QString tail = persontext::toAccountTail() + oldName;
  // The first party's row: "به حساب " + the other party + "-" + the description.
  if (text == lead || text.startsWith(lead + QLatin1Char('-')))
    return persontext::toAccount() + newName + text.mid(lead.size());
  // The other party's row: the description + "-به حساب " + the first party.
  if (text.endsWith(tail)) return text.left(text.size() - tail.size()) + persontext::toAccountTail() + newName;
  return text;
}

QStringList personTables() {
  return {QStringLiteral("mashkhas"),  QStringLiteral("mashkhas2"), QStringLiteral("ashkhas"),
          QStringLiteral("ashkhas2"),  QStringLiteral("bashkhas"),  QStringLiteral("bashkhas2"),
          QStringLiteral("sandoogh"),  QStringLiteral("PersonExtraInfo"), QStringLiteral("WSHNames"),
          QStringLiteral("faktor01"),  QStringLiteral("bfaktor01"), QStringLiteral("faktorl"),
          QStringLiteral("bfaktorl"),  QStringLiteral("checkk"),    QStringLiteral("bcheckk"),
          QStringLiteral("bon"),       QStringLiteral("obank"),     QStringLiteral("hazineh"),
          QStringLiteral("bhazineh")};
}
