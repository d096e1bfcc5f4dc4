#pragma once
// A new or changed person: the rules a person must keep, the save of a new
// person with its day-book row, opening balance and tax identity, and the save
// of a change, which renames the person in every table that stores the name.
//
// The name is the person's key in every ledger, cheque and document row, so a
// rename rewrites it everywhere, live and archived, in one transaction.

#include <QString>
#include <QStringList>
#include <optional>

#include "books/postings.h"
#include "persons/tax_identity.h"

class Database;

// The person book a window works on: the customers and suppliers
// (`mashkhas`, ledger `ashkhas`, word "اشخاص") or the capital and owner
// accounts (`mashkhas2`, `ashkhas2`, "سرمایه").
struct PersonBook {
  QString ledgerTable;
  QString bookWord;

  static PersonBook persons();
  static PersonBook capital();
  // The book of a ledger table ("ashkhas2" in any letter case is the capital book).
  static PersonBook ofLedger(const QString& ledgerTable);
  QString masterTable() const { return QStringLiteral("m") + ledgerTable; }
  QString archiveTable() const { return QStringLiteral("b") + ledgerTable; }
  bool isCapital() const;
};

// What the person window holds when its save is pressed.
struct PersonEntry {
  bool change = false;
  QString code;  // the code shown; for a change the person's own
  QString oldName;  // for a change: the name the person had
  QString name;
  QString phone;
  QString address;
  QString group;
  QString notes;
  QString guarantor;
  QString guarantorNotes;
  QString ceiling;  // as typed
  QString balance;  // opening balance as typed (new persons)
  int balanceKind = -1;  // -1 none, 0 the person owes, 1 the business owes
};

// Longest texts of the person master's columns.
constexpr int kPersonNameLength = 60;
constexpr int kPersonPhoneLength = 80;
constexpr int kPersonAddressLength = 255;
constexpr int kPersonNotesLength = 50;
constexpr int kPersonGuarantorLength = 60;
constexpr int kPersonGuarantorNotesLength = 50;

// Where the window puts the focus after a refusal.
enum class PersonFocus { None, Name, Group, Address, BalanceKind };
// A refusal of the save: the box's kind ('i', 'w' or 'e'), its text and the
// control to go back to.
struct PersonRefusal {
  QChar kind;
  QString text;
  PersonFocus focus = PersonFocus::None;
};

// The rules of the save, in their order: no "[" or "]", the person "0" is
// never changed, no "استودیو", a group, no "0", no "سرمایه" (the capital
// account the program makes; a change of it keeping its name passes), a
// name, an address of more
// than 3 characters (first book, tax-identity checks on), an amount with its
// kind, no trailing "_", a name no other person of either book has.
std::optional<PersonRefusal> checkPersonEntry(Database& db, const PersonBook& book, const PersonEntry& entry,
                                              bool taxChecksOff);

// Whether a new person of the first book must have its tax identity entered
// before the save (the tax-identity checks are on); otherwise the default
// identity stands in.
bool taxIdentityRequired(const PersonBook& book, bool taxChecksOff);

// The code the window shows for a new person: the largest code of both books
// (or of the first only) plus one. The stored code comes from the key table.
QString nextPersonCodeShown(Database& db, bool bothBooks);

// Saves a new person in one transaction: the master row (balance 0), its
// day-book row, the opening balance (also at 0; the amount only while the
// first fiscal year is active) and, in the first book, the tax identity.
// Gives the new code. Raises on any failure; nothing is then written.
QString saveNewPerson(const PostingContext& ctx, const PersonBook& book, const PersonEntry& entry,
                      const std::optional<TaxIdentity>& identity);
// Saves a change in one transaction: the master row found by its old name,
// the tax identity (first book), the rename everywhere when the name changed,
// and the day-book row. Needs the change/delete right. Raises on any failure.
void saveChangedPerson(const PostingContext& ctx, const PersonBook& book, const PersonEntry& entry,
                       const std::optional<TaxIdentity>& identity);

// Renames the person `oldName` to `newName` in every table that stores the
// name (the own book's ledger and its archive, invoices, cheques, vouchers,
// banks, construction deals, expense descriptions that are exactly the name,
// the descriptions of the person-to-person rows whose pair's other row is
// the person's, the recipients of spent cheques, the key table), inside the
// caller's transaction.
void renamePersonEverywhere(Database& db, const PersonBook& book, const QString& oldName, const QString& newName,
                            const QString& code);
// A person-to-person description that names `oldName` where the posting
// wrote the other party: the lead "به حساب " + name + "-" (or the whole text
// "به حساب " + name), else the tail "-به حساب " + name, put as `newName`;
// anything else unchanged.
QString renameInToAccountText(const QString& text, const QString& oldName, const QString& newName);

// The tables a person's save writes: the lists that show them read again.
QStringList personTables();
