/*
 * Creates, renames and deletes rows of `gooroh` and keeps the group name repeated in the member
 * rows in step with them. A command first runs its refusals and questions, and only then opens a
 * BooksTransaction, so a refusal or a cancelled name box ends before anything is written. Inside
 * the transaction the group row changes first, then the members, then the journal row, and commit
 * comes last. An exception skips the commit and is shown through failWith.
 */
#include "groups/groups.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/input_clean.h"
#include "groups/groups_texts.h"
#include "foundation/text/bidi_text.h"

namespace {

// Does not look for a duplicate, so callers check groupExists or refuseExisting first. Only kind
// and name are given; the code is left to the table.
void insertGroup(Database& db, const QString& kind, const QString& name) {
  writeBooks(db, [&](TableWriter& w) { w.insert(QStringLiteral("gooroh"), QStringLiteral("kind,esm"), {kind, name}); });
}

// The tables whose `gooroh` column holds a group name of the kind. A table left out here would
// keep the old name after a rename or a delete.
QStringList memberTables(GroupKind kind) {
  if (kind == GroupKind::Goods) return {QStringLiteral("anbar"), QStringLiteral("faktorl"), QStringLiteral("bfaktorl")};
  return {QStringLiteral("mashkhas"), QStringLiteral("mashkhas2")};
}

// The members of group `old` of the kind put into group `name`.
void moveGroupMembers(TableWriter& w, GroupKind kind, const QString& old, const QString& name) {
  // The rows are matched by name alone: the table list keeps the kinds apart, so a goods group and
  // a persons group of the same name do not disturb each other. No NoRow::ChangedByOthers is
  // passed, as a group may have no members.
  for (const QString& table : memberTables(kind))
    w.update(table, {setTo(QStringLiteral("gooroh"), name)}, {eq(QStringLiteral("gooroh"), old)});
}

// Kind and name must both match, so the same name may stand once among the goods groups and once
// among the persons groups.
bool groupExists(Database& db, GroupKind kind, const QString& name) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE kind = ? AND esm = ?"), {groupKindWord(kind), name})
             .toInt() > 0;
}

// Takes its moment from the open transaction, so it is called before commit and its row is kept or
// lost together with the change it tells of.
void journal(PostingContext& ctx, const BooksTransaction& tx, const QString& op, const QString& text) {
  insertNoteRow(ctx.db, tx.noteMoment(ctx), words::bookGroup(), op, text, ctx.user);
}

// The limit is given to the box and applied again to the answer, so the result fits the column
// whatever the box lets through. The callers take an empty answer as a cancel.
QString askName(const QString& caption, const QString& defaultText) {
  InputBoxRequest r;
  r.caption = caption;
  r.prompt = grouptext::groupNamePrompt();
  r.maxDigits = kGroupNameLength;
  r.defaultText = defaultText;
  return cutToLength(inputBox(r), kGroupNameLength);
}

// Refuses a name that is already a group of the kind, with the caption of the
// command; gives true when it refused.
bool refuseExisting(PostingContext& ctx, GroupKind kind, const QString& name, const QString& caption) {
  // False means that the name is free and the command may go on.
  if (!groupExists(ctx.db, kind, name)) return false;
  warn(caption, grouptext::groupWord() + QLatin1Char('"') + typedOrder(name) + QLatin1Char('"') + grouptext::groupExistsTail() +
                 QLatin1Char('\r') + grouptext::cannotCreateAgain() + QLatin1Char('\r') + grouptext::notSaved());
  return true;
}

// True means refused, with the user already told; the caller just returns.
bool refuseWithoutRight(bool mayChangeDelete) {
  if (mayChangeDelete) return false;
  warn(QString(), grouptext::noChangeRight());
  return true;
}

}  // namespace

// Rows are stored and found by this word, so another word here would no longer match the groups
// already in the table.
QString groupKindWord(GroupKind kind) {
  return kind == GroupKind::Goods ? words::groupGoods() : words::groupPersons();
}

// Catches nothing: a failed insert goes up to the caller, whose transaction it belongs to.
bool addGroupIfMissing(Database& db, GroupKind kind, const QString& name) {
  if (groupExists(db, kind, name)) return false;
  insertGroup(db, groupKindWord(kind), name);
  return true;
}

QList<GroupRow> listGroups(PostingContext& ctx, GroupKind kind) {
  QList<GroupRow> rows;
  QSqlQuery q = ctx.db.query(QStringLiteral("SELECT code, esm FROM gooroh WHERE kind = ? ORDER BY esm"),
                             {groupKindWord(kind)});
  while (q.next()) rows.append({q.value(0).toLongLong(), q.value(1).toString()});
  return rows;
}

// The names are compared exactly. The catch-all name is protected for both kinds, the three names
// below for goods only, so a persons group may bear one of them and still be renamed or deleted.
bool isProtectedGroup(GroupKind kind, const QString& name) {
  if (name.isEmpty() || name == words::groupAll()) return true;
  return kind == GroupKind::Goods &&
         (name == words::goodsServices() || name == words::goodsDeductions() || name == words::goodsIncome());
}

// Takes no right flag, unlike rename and delete: creating a group does not depend on the
// change-and-delete right.
bool newGroup(PostingContext& ctx, GroupKind kind) {
  const QString caption = grouptext::newGroupCaption();
  const QString name = askName(caption, QString());
  if (refuseExisting(ctx, kind, name, caption)) return false;
  // An empty or cancelled name ends the command without a message.
  if (name.isEmpty()) return false;
  try {
    BooksTransaction tx(ctx.db);
    insertGroup(ctx.db, groupKindWord(kind), name);
    journal(ctx, tx, words::opAdd(), grouptext::createWord() + groupKindWord(kind) + QLatin1Char(':') + name);
    tx.commit();
  } catch (const std::exception& e) {
    failWith(QStringLiteral("E r r o r"), grouptext::processErrorNotSaved() + QLatin1Char('\r'), e);
    return false;
  }
  return true;
}

// The checks run from the cheapest to the one that needs the new name: right, exactly one selected
// group, old name not protected, and after the question the new name neither empty, protected nor
// taken.
bool renameGroup(PostingContext& ctx, GroupKind kind, bool mayChangeDelete, const QList<GroupRow>& selected) {
  if (refuseWithoutRight(mayChangeDelete)) return false;
  if (selected.isEmpty()) {
    warn(QString(), grouptext::noGroupSelected());
    return false;
  }
  if (selected.size() > 1) {
    warn(QString(), grouptext::manyGroupsSelected());
    return false;
  }
  const QString old = selected.first().name;
  if (isProtectedGroup(kind, old)) {
    warn(QString(), grouptext::cannotRenameGroup());
    return false;
  }
  const QString caption = grouptext::renameGroupCaption();
  // The old name is offered as the default. Confirming it unchanged finds the group itself in
  // refuseExisting and is refused as already existing.
  const QString name = askName(caption, old);
  if (name.isEmpty()) return false;
  // A group without stock is never made out of one with stock.
  if (isProtectedGroup(kind, name)) {
    warn(caption, grouptext::cannotRenameGroup());
    return false;
  }
  if (refuseExisting(ctx, kind, name, caption)) return false;
  try {
    BooksTransaction tx(ctx.db);
    // The row is found by kind and old name. If another user has renamed or deleted it meanwhile,
    // no row matches and ChangedByOthers makes this an error before any member is touched.
    tx.writer().update(QStringLiteral("gooroh"), {setTo(QStringLiteral("esm"), name)},
                       {eq(QStringLiteral("kind"), groupKindWord(kind)), eq(QStringLiteral("esm"), old)},
                       NoRow::ChangedByOthers);
    moveGroupMembers(tx.writer(), kind, old, name);
    journal(ctx, tx, words::opChange(),
            grouptext::changeWord() + groupKindWord(kind) + QLatin1Char(':') + old + grouptext::toWord() + name);
    tx.commit();
  } catch (const std::exception& e) {
    failWith(QStringLiteral("E r r o r"), grouptext::processErrorNotSaved() + QLatin1Char('\r'), e);
    return false;
  }
  return true;
}

int deleteGroups(PostingContext& ctx, GroupKind kind, bool mayChangeDelete, const QList<GroupRow>& selected) {
  if (refuseWithoutRight(mayChangeDelete)) return 0;
  if (selected.isEmpty()) {
    warn(QString(), grouptext::noGroupSelected());
    return 0;
  }
  // One question covers the whole selection; protected groups in it are sorted out afterwards, in
  // the loop.
  if (!confirm(grouptext::deleteGroupsCaption(), grouptext::deleteGroupsQuestion()))
    return 0;
  int deleted = 0;
  for (const GroupRow& g : selected) {
    // A protected group is skipped with a warning and the rest of the selection still goes on.
    if (isProtectedGroup(kind, g.name)) {
      warn(QString(), grouptext::cannotDeleteGroup());
      continue;
    }
    // The try stands inside the loop, so a failure costs one group only. With three groups
    // selected and the second failing, the first and third are deleted and the result is 2.
    try {
      BooksTransaction tx(ctx.db);
      // Logged while the row is still in the table, and inside the same transaction as its
      // removal.
      logDeletedRecord(ctx.db, QStringLiteral("gooroh"), QString::number(g.code));
      // Exactly one row must go. Zero means that the group was deleted elsewhere since it was
      // listed, and the throw keeps its members from being moved.
      if (tx.writer().remove(QStringLiteral("gooroh"), {eq(QStringLiteral("code"), g.code),
                                                        eq(QStringLiteral("kind"), groupKindWord(kind))}) != 1)
        throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged);
      moveGroupMembers(tx.writer(), kind, g.name, words::groupAll());
      journal(ctx, tx, words::opDelete(), grouptext::deleteWord() + groupKindWord(kind) + QLatin1Char(':') + g.name);
      tx.commit();
      // Counted after the commit, so a group whose transaction failed is not included.
      ++deleted;
    } catch (const std::exception& e) {
      failWith(QStringLiteral("E r r o r"), grouptext::processErrorCr(), e);
    }
  }
  return deleted;
}
