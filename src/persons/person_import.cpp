#include "persons/person_import.h"

#include <QSet>
#include <QSqlQuery>
#include <cmath>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/opening_balances.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "groups/groups.h"
#include "persons/person_entry.h"
#include "persons/person_texts.h"
#include "persons/tax_identity.h"
#include "printing/table_import.h"

namespace {

// Amounts are held with four decimals, as the sheet's value times 10000 to
// the nearest integer.
double fourDecimals(double value) { return static_cast<double>(std::llround(value * 10000.0)) / 10000.0; }

// The cell of a sheet row (1 the header) and column (1 for A, 0 for none).
QString cellOf(const ImportedTable& sheet, int row, int column) {
  return column > 0 ? sheet.cell(row - 1, column - 1) : QString();
}

// The reason a name cannot be imported, empty when it can.
QString reservedNameReason(const QString& name) {
  if (name.isEmpty()) return persontext::noName();
  if (name == words::personDefault()) return persontext::cannotCreateZero();
  if (name == words::personCapital()) return persontext::cannotCreateCapital();
  if (name == persontext::studioName()) return persontext::cannotCreateStudio();
  if (name.endsWith(QLatin1Char('_'))) return persontext::underscoreName();
  return QString();
}

bool rowIsBlank(const QStringList& cells) {
  for (const QString& cell : cells)
    if (!cell.trimmed().isEmpty()) return false;
  return true;
}

bool nameInBooks(Database& db, const QString& name) {
  return db.query(QStringLiteral("SELECT code FROM mashkhas WHERE esm = ? UNION ALL SELECT code FROM mashkhas2 WHERE esm = ?"),
                  {name, name})
      .next();
}

}  // namespace

QString normalizeYeh(const QString& text, int length) {
  // Only the cell's start can end up in the column: the rest is not cleaned.
  QString t = importedCellHead(text, length);
  t.replace(QLatin1Char(']'), QLatin1Char(')'));
  t.replace(QLatin1Char('['), QLatin1Char('('));
  t = latinDigits(t).trimmed().left(length);
  t.replace(QChar(0x064A), QChar(0x06CC));
  return t.trimmed();
}

ImportPlan planPersonsImport(Database& db, const ImportedTable& sheet, const ImportColumns& c) {
  ImportPlan plan;
  QHash<QString, int> seen;  // name -> the row it was first met
  if (c.name <= 0) return plan;
  // Every row up to the last one holding any text is taken or refused; the
  // blank rows after it are the sheet's end.
  int last = static_cast<int>(sheet.rows.size());
  while (last >= 2 && rowIsBlank(sheet.rows.at(last - 1))) --last;
  for (int r = 2; r <= last; ++r) {
    const QString name = normalizeYeh(cellOf(sheet, r, c.name), kPersonNameLength);
    QString reason = reservedNameReason(name);
    if (reason.isEmpty() && seen.contains(name)) reason = persontext::repeatedInSheet(seen.value(name));
    if (reason.isEmpty() && nameInBooks(db, name)) reason = persontext::nameExists(name);
    ImportedPerson p;
    p.sheetRow = r;
    if (reason.isEmpty()) {
      try {
        p.amount = fourDecimals(toFloat(cellOf(sheet, r, c.balance).trimmed()));
      } catch (const ConversionError&) {
        reason = persontext::badNumberInSheet(persontext::previousBalanceWord(), name);
      }
    }
    if (reason.isEmpty()) {
      try {
        p.person.saghf = fourDecimals(toFloat(cellOf(sheet, r, c.ceiling).trimmed()));
      } catch (const ConversionError&) {
        reason = persontext::badNumberInSheet(persontext::ceilingWord(), name);
      }
    }
    if (!reason.isEmpty()) {
      // One line a row: the refusals of the person window without their tail.
      plan.refused << ImportRefusal{r, reason.section(QLatin1Char('\r'), 0, 0)};
      continue;
    }
    seen.insert(name, r);
    if (p.amount < 0) {
      p.creditor = true;
      p.amount = -p.amount;
    }
    p.person.esm = name;
    p.person.phone = normalizeYeh(cellOf(sheet, r, c.phone), kPersonPhoneLength);
    p.person.address = normalizeYeh(cellOf(sheet, r, c.address), kPersonAddressLength);
    p.person.tozihat = normalizeYeh(cellOf(sheet, r, c.notes), kPersonNotesLength);
    p.person.gooroh = normalizeYeh(cellOf(sheet, r, c.group), kPersonNameLength);
    if (p.person.gooroh.isEmpty()) p.person.gooroh = words::groupAll();
    p.person.ezamen = normalizeYeh(cellOf(sheet, r, c.guarantor), kPersonGuarantorLength);
    p.person.tozihatzamen = normalizeYeh(cellOf(sheet, r, c.guarantorNotes), kPersonGuarantorNotesLength);
    plan.persons << p;
  }
  return plan;
}

int importPersons(const PostingContext& ctx, const ImportPlan& plan) {
  if (plan.persons.isEmpty()) return 0;
  Database& db = ctx.db;
  const QString d = ctx.nowDateTime();
  BooksTransaction tx(db);
  // Each person's rows in the books (its opening balance, or rows of nothing)
  // carry the moment of the import.
  const PostingMoment at = tx.check(d);
  const NoteMoment note(at);
  for (const ImportedPerson& p : plan.persons) {
    if (p.person.gooroh != words::groupAll() && addGroupIfMissing(db, GroupKind::Persons, p.person.gooroh))
      insertNoteRow(db, note, words::bookGroup(), words::opAdd(), persontext::groupCreatedJournal() + p.person.gooroh,
                    ctx.user);
    PersonRow row = p.person;
    row.tarikh = momentValue(at);
    const QString code = insertPerson(db, QStringLiteral("mashkhas"), row);
    insertNoteRow(db, note, words::bookPersons(), words::opAdd(),
                  persontext::personCreatedJournal() + row.esm + persontext::codeTag() + code, ctx.user);
    postPersonOpeningBalance(ctx, at, row.esm, p.amount, p.creditor);
    insertTaxIdentity(db, defaultTaxIdentity(QStringLiteral("-1"), row.address, d), code);
  }
  tx.commit();
  ChangeNotifier::announce({personTables() << QStringLiteral("gooroh"), true});
  return static_cast<int>(plan.persons.size());
}

QString importSummary(int imported, const QList<ImportRefusal>& refused) {
  QString text = persontext::importDone() + QStringLiteral("\r\n") + persontext::importedCount(imported);
  if (!refused.isEmpty()) {
    text += QStringLiteral("\r\n") + persontext::refusedRowsLead(static_cast<int>(refused.size()));
    for (const ImportRefusal& r : refused) text += QStringLiteral("\r\n") + persontext::refusedRow(r.sheetRow, r.reason);
  }
  return text;
}
