/*
 * Keeps the list of expense and income types, which are rows of one kind in `gooroh`, and lets the
 * user add, rename and delete them. Expense rows and on-account descriptions hold a type's name
 * and not its code, so a rename has to rewrite them and a delete has to search for the name first.
 * Each command checks and asks before it opens a transaction, writes its change and a journal note
 * in that transaction, and announces the changed tables only after the commit. Failures are caught
 * here and shown, so callers learn the outcome from the return value.
 */
#include "expenses/expense_types.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/postings.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "expenses/expense_texts.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/input_clean.h"
#include "foundation/text/values.h"
#include "foundation/text/bidi_text.h"

namespace {

// The ledger tables whose on-account descriptions carry a type's name.
const char* const kLedgers[] = {"ashkhas", "ashkhas2", "bashkhas", "bashkhas2"};
// The ledger's description column holds this many characters.
constexpr int kLedgerSharhLength = 255;

// Has to run before the caller's commit: the note takes its moment from the open transaction and
// is meant to stand or fall with the change it describes.
void journal(const PostingContext& ctx, const BooksTransaction& tx, const QString& op, const QString& text) {
  insertNoteRow(ctx.db, tx.noteMoment(ctx), words::bookExpense(), op, text, ctx.user);
}

// The limit is applied twice, in the box and again on its result, so the name fits the column
// whatever way the text got into the box.
QString askName(const QString& caption, const QString& defaultText) {
  InputBoxRequest r;
  r.caption = caption;
  r.prompt = exptext::typeNamePrompt();
  r.maxDigits = kExpenseTypeLength;
  r.defaultText = defaultText;
  return cutToLength(inputBox(r), kExpenseTypeLength);
}

// Refuses a name that is a type already, under the command's caption; true
// when it refused.
bool refuseExisting(Database& db, const QString& name, const QString& caption) {
  if (!expenseTypeExists(db, name)) return false;
  warn(caption, exptext::expenseLead() + QLatin1Char('"') + typedOrder(name) + QLatin1Char('"') + exptext::typeExistsTail() +
                    QLatin1Char('\r') + exptext::cannotCreateAgain() + QLatin1Char('\r') + exptext::notSavedShort());
  return true;
}

// True means the user has already been told, so the caller just returns. Rename and delete ask
// this before they look at the selection.
bool refuseWithoutRight() {
  if (Session::instance().mayChangeDelete()) return false;
  inform(QString(), sessiontext::changeDeleteRefused());
  return true;
}

void showFailure(const std::exception& e) {
  failWith(exptext::errorCaption(), exptext::notSaved(), e);
}

// The on-account descriptions of kind "z" that read "هزینه " + old + "-" get
// the new name in its place; nothing else in the ledger changes.
void renameInLedger(Database& db, const QString& table, const QString& oldName, const QString& newName) {
  // The hyphen ends the name, so renaming Tea finds "هزینه Tea-..." but leaves "هزینه Tea
  // shop-..." alone.
  const QString oldLead = exptext::expenseLead() + oldName + QLatin1Char('-');
  const QString newLead = exptext::expenseLead() + newName + QLatin1Char('-');
  QStringList texts;
  // DISTINCT gives each wording once, which is enough because the update below changes all rows
  // that share it.
  QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT sharh FROM ") + table + QStringLiteral(" WHERE kind = ? AND sharh ") +
                             db.dialect().like(),
                         {QStringLiteral("z"), likePattern(oldLead, false, true)});
  while (q.next()) {
    const QString text = q.value(0).toString();
    // LIKE ignores the case of Latin letters; the name must match exactly.
    if (text.startsWith(oldLead)) texts << text;
  }
  // The texts are gathered first and the query closed before anything is written, so the updates
  // cannot disturb the rows still being read.
  q.finish();
  TableWriter& w = TableWriter::of(db);
  // Keeps what follows the old lead and cuts at the end of the text. A description of 250
  // characters whose type name grows from 5 to 15 would need 260, so its last 5 are lost.
  for (const QString& text : texts)
    w.update(table, {setTo(QStringLiteral("sharh"), (newLead + text.mid(oldLead.size())).left(kLedgerSharhLength))},
             {eq(QStringLiteral("kind"), QStringLiteral("z")), eq(QStringLiteral("sharh"), text)});
}

}  // namespace

// The code as second sort key gives types with equal names a fixed order.
QList<ExpenseType> listExpenseTypes(Database& db) {
  QList<ExpenseType> rows;
  QSqlQuery q = db.query(QStringLiteral("SELECT code, esm FROM gooroh WHERE kind = ? ORDER BY esm, code"),
                         {words::groupExpense()});
  while (q.next()) rows.append({q.value(0).toLongLong(), q.value(1).toString()});
  return rows;
}

QStringList expenseTypeNames(Database& db) {
  QStringList names;
  for (const ExpenseType& t : listExpenseTypes(db)) names << t.name;
  return names;
}

// No value means there is no such code or its name is null; a stored empty name comes back as an
// empty string.
std::optional<QString> expenseTypeName(Database& db, qint64 code) {
  const QVariant v =
      db.scalar(QStringLiteral("SELECT esm FROM gooroh WHERE kind = ? AND code = ?"), {words::groupExpense(), code});
  if (!v.isValid() || v.isNull()) return std::nullopt;
  return v.toString();
}

bool expenseTypeExists(Database& db, const QString& name) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE kind = ? AND esm = ?"), {words::groupExpense(), name})
             .toInt() > 0;
}

ExpenseTypeLookup lookUpExpenseType(Database& db, const QString& typed) {
  ExpenseTypeLookup found;
  const QString text = typed.trimmed();
  // Blank input returns the untouched result, without a message, and the database is not asked.
  if (text.isEmpty()) return found;
  found.result = ExpenseTypeLookup::Result::Found;
  // Text made up of digits is taken as a code and never tried as a name. A number too large for 64
  // bits turns into 0 in toLongLong() and is looked up as code 0.
  if (isDigits(text)) {
    if (const auto name = expenseTypeName(db, latinDigits(text).toLongLong())) {
      found.name = *name;
      return found;
    }
    found.result = ExpenseTypeLookup::Result::Missing;
    found.message = exptext::typeCodeMissingLead() + text + exptext::typeMissingTail();
    return found;
  }
  if (expenseTypeExists(db, text)) {
    found.name = text;
    return found;
  }
  found.result = ExpenseTypeLookup::Result::Missing;
  found.message = exptext::typeNameMissingLead() + QLatin1Char('"') + typedOrder(text) + QLatin1Char('"') +
                  exptext::typeMissingTail() + QStringLiteral("\r\n") + exptext::createItQuestion();
  // Only a missing name can be offered: createExpenseType() inserts a name and no code, so a typed
  // code could not be created as asked.
  found.offerCreate = true;
  return found;
}

bool isBuiltInExpenseType(const QString& name) {
  return name == words::expenseDiscount() || name == words::expenseBank() || name == words::expenseRowDiscount() ||
         name == words::expenseMarketer();
}

// Looks in the live expenses and in their archive, so a type used only by archived rows still
// counts as used.
bool expenseTypeUsed(Database& db, const QString& name) {
  for (const char* table : {"hazineh", "bhazineh"})
    if (db.scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table) + QStringLiteral(" WHERE kind = ?"), {name})
            .toInt() > 0)
      return true;
  return false;
}

std::optional<QString> newExpenseType(const PostingContext& ctx) {
  return createExpenseType(ctx, askName(exptext::newTypeCaption(), QString()));
}

// An empty result covers a blank name, a name that exists and a failure; the user has seen a
// message in the last two cases only.
std::optional<QString> createExpenseType(const PostingContext& ctx, const QString& typed) {
  const QString caption = exptext::newTypeCaption();
  // Trimming comes first, so blanks in front do not use up the allowed length.
  const QString name = cutToLength(typed.trimmed(), kExpenseTypeLength);
  if (name.isEmpty()) return std::nullopt;
  try {
    if (refuseExisting(ctx.db, name, caption)) return std::nullopt;
    BooksTransaction tx(ctx.db);
    tx.writer().insert(QStringLiteral("gooroh"), QStringLiteral("kind,esm"), {words::groupExpense(), name});
    journal(ctx, tx, words::opAdd(), exptext::createJournal() + name);
    tx.commit();
  } catch (const std::exception& e) {
    // `tx` lives inside the try block and is destroyed before this handler runs, so the message
    // box does not wait for the user with the transaction object still alive.
    showFailure(e);
    return std::nullopt;
  }
  ChangeNotifier::announce({{QStringLiteral("gooroh"), QStringLiteral("sandoogh")}, true});
  return name;
}

bool renameExpenseType(const PostingContext& ctx, const QList<ExpenseType>& selected) {
  if (refuseWithoutRight()) return false;
  if (selected.isEmpty()) {
    warn(QString(), exptext::noTypeRowSelected());
    return false;
  }
  if (selected.size() > 1) {
    warn(QString(), exptext::oneTypeRowOnly());
    return false;
  }
  // The rename works by this name, not by the type's code, because expenses and ledger rows know
  // the type by name only.
  const QString old = selected.first().name;
  if (isBuiltInExpenseType(old)) {
    warn(QString(), exptext::builtInNotRenamed());
    return false;
  }
  const QString caption = exptext::renameCaption();
  const QString name = askName(exptext::expenseWord(), old);
  if (name.isEmpty()) return false;
  try {
    // The unchanged name is an existing one too.
    if (refuseExisting(ctx.db, name, caption)) return false;
    BooksTransaction tx(ctx.db);
    TableWriter& w = tx.writer();
    // Finds the type by the name the list showed. If someone renamed or deleted it meanwhile no
    // row matches, and the writer is told to treat that as a change by others.
    w.update(QStringLiteral("gooroh"), {setTo(QStringLiteral("esm"), name)},
             {eq(QStringLiteral("kind"), words::groupExpense()), eq(QStringLiteral("esm"), old)},
             NoRow::ChangedByOthers);
    // Archived expense rows keep the name they were archived with.
    w.update(QStringLiteral("hazineh"), {setTo(QStringLiteral("kind"), name)}, {eq(QStringLiteral("kind"), old)});
    // Runs over the live ledgers and their archives before the commit, so a failure in any of them
    // leaves the type's rename uncommitted as well.
    for (const char* ledger : kLedgers) renameInLedger(ctx.db, QLatin1String(ledger), old, name);
    journal(ctx, tx, words::opChange(), exptext::changeJournal() + old + exptext::toWord() + name);
    tx.commit();
  } catch (const std::exception& e) {
    showFailure(e);
    return false;
  }
  ChangeNotifier::announce({{QStringLiteral("gooroh"), QStringLiteral("hazineh"), QStringLiteral("ashkhas"),
                             QStringLiteral("ashkhas2"), QStringLiteral("bashkhas"), QStringLiteral("bashkhas2"),
                             QStringLiteral("sandoogh")},
                            false});
  return true;
}

// Each type has its own checks and its own transaction: one that is built in, in use or failing is
// reported and the rest go on. The result counts the types really deleted.
int deleteExpenseTypes(const PostingContext& ctx, const QList<ExpenseType>& selected) {
  if (refuseWithoutRight()) return 0;
  if (selected.isEmpty()) {
    warn(exptext::deleteTypeCaption(), exptext::noTypeSelected());
    return 0;
  }
  if (!confirm(exptext::deleteTypesCaption(), exptext::deleteTypesQuestion())) return 0;
  int deleted = 0;
  for (const ExpenseType& t : selected) {
    if (isBuiltInExpenseType(t.name)) {
      warn(QString(), exptext::builtInNotDeleted());
      continue;
    }
    try {
      if (expenseTypeUsed(ctx.db, t.name)) {
        inform(QString(), exptext::typeInUse() + t.name);
        continue;
      }
      BooksTransaction tx(ctx.db);
      // Logged before the removal, while the row still exists.
      logDeletedRecord(ctx.db, QStringLiteral("gooroh"), QString::number(t.code));
      const QList<Condition> row{eq(QStringLiteral("code"), t.code), eq(QStringLiteral("kind"), words::groupExpense())};
      // Exactly one row must go. Otherwise the exception skips the commit, so the deleted-record
      // line written just before is not committed either.
      if (tx.writer().remove(QStringLiteral("gooroh"), row) != 1)
        throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged, QStringLiteral("gooroh"));
      journal(ctx, tx, words::opDelete(), exptext::deleteJournal() + t.name);
      tx.commit();
      // Counted after the commit, so a type whose commit fails is not included.
      ++deleted;
    } catch (const std::exception& e) {
      showFailure(e);
    }
  }
  // One announcement for the whole selection, and none when nothing was deleted.
  if (deleted > 0) ChangeNotifier::announce({{QStringLiteral("gooroh"), QStringLiteral("sandoogh")}, false});
  return deleted;
}
