/*
 * Keeps the `uprj` rows and the texts that quote a project's name in step, and sums up a project's
 * balance. saveProject and deleteProject ask their questions first, then write the row and its
 * day-book note in one BooksTransaction, and announce the changed tables only after the commit. A
 * change runs through writeProjectChange, which holds the row, compares it with `asRead` and takes
 * the old name from the stored row before the rename goes through the ledgers, cheques, expenses
 * and transfers. The column constants, projectOf and `asRead` depend on one shared column order.
 * The list and balance functions only read.
 */
#include "construction/projects.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/schema/schema.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "construction/construction_texts.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"

namespace ct = constructiontext;

namespace {

// The columns the project dialog shows, and those with the planned count of
// units, which the dialog does not change.
const QString kProjectShownColumns = QStringLiteral("ProID, PrMo, Pname, tarikh, tozihat");
// Built from the constant above, which works because objects at namespace scope in one file are
// initialised in the order they are written. `vaheds` has to stay last, as projectOf reads it at
// index 5.
const QString kProjectColumns = kProjectShownColumns + QStringLiteral(", vaheds");

// Reads by position, so the query must select kProjectColumns in its order. `asRead` takes indexes
// 0 to 4 as raw values, the same five columns writeProjectChange hands to lockRowAsRead; `vaheds`
// stays out, so a new count of units alone does not make the project look changed.
ProjectRecord projectOf(const QSqlQuery& q) {
  return ProjectRecord{q.value(0).toLongLong(),
                       q.value(1).toString(),
                       q.value(2).toString(),
                       q.value(3).toString(),
                       q.value(4).toString(),
                       q.value(5).toLongLong(),
                       {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)}};
}

// Keeps a longer name that begins with the old one from being taken for it: after Park, a hyphen
// gives true and the 2 of Park2 gives false. The end of the text is tested first, so text.at stays
// within range.
bool endsProjectName(const QString& text, qsizetype at) {
  if (at >= text.size()) return true;
  const QChar c = text.at(at);
  return c == QLatin1Char('-') || c.isSpace();
}

// Rewrites `column` of the rows of `table` matched by `where` (bound
// `values`), each distinct text once.
void rewriteProjectTexts(Database& db, const QString& table, const QString& column, const QString& where,
                         const QVariantList& values, const QString& oldName, const QString& newName) {
  // Gathered in full, with the query closed by its own block, before the first update, so the loop
  // below does not write to a table that a cursor is still reading.
  QStringList texts;
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM ") + table +
                               QStringLiteral(" WHERE ") + where,
                           values);
    while (q.next()) texts << q.value(0).toString();
  }
  for (const QString& text : texts) {
    // The new name can be longer than the old one, so the result is cut to the column before the
    // comparison; a text that comes out the same costs no write.
    const QString changed = cutToColumn(table, column, replaceProjectName(text, oldName, newName));
    if (changed == text) continue;
    // Matches the old text as well as `where`, so one update covers all the rows that share it.
    // The text is bound last because its placeholder follows those of `where`.
    TableWriter::of(db).update(table, {setTo(column, changed)},
                               RowFilter{QLatin1Char('(') + where + QStringLiteral(") AND ") + column +
                                             QStringLiteral(" = ?"),
                                         values + QVariantList{text}});
  }
}

// Runs inside the caller's transaction. The rows are picked by project id and kind, not by their
// descriptions, so a ledger text rewritten first does not hide the cheques and expenses looked up
// after it.
void renameProjectInRows(Database& db, qint64 id, const QString& oldName, const QString& newName) {
  for (const char* ledger : {"ashkhas", "bashkhas", "ashkhas2", "bashkhas2"})
    rewriteProjectTexts(db, QLatin1String(ledger), QStringLiteral("sharh"), QStringLiteral("PID = ?"), {id}, oldName,
                        newName);
  // The cheques, transfers and discounts of the project's deals (found by
  // the deals' remainder rows in the ledgers and by the deal tables) and of
  // its partners' postings.
  const QString dealKeys = QStringLiteral(
      "SELECT fchcode FROM ashkhas WHERE PID = ? AND kind IN ('i','p','q','r') "
      "UNION SELECT fchcode FROM bashkhas WHERE PID = ? AND kind IN ('i','p','q','r') "
      "UNION SELECT fakcode FROM uzamin WHERE pid = ? UNION SELECT fakcode FROM umasaleh WHERE pid = ? "
      "UNION SELECT scode FROM uhazineh WHERE pid = ? UNION SELECT fid FROM uvhfak WHERE pid = ?");
  // One id for each of the six placeholders in dealKeys; another UNION branch there needs another
  // id here.
  const QVariantList dealValues{id, id, id, id, id, id};
  const QString entryKeys = QStringLiteral(
      "SELECT fchcode FROM ashkhas WHERE PID = ? AND kind IN ('c','h','v') "
      "UNION SELECT fchcode FROM bashkhas WHERE PID = ? AND kind IN ('c','h','v')");
  // Each cheque table is passed over twice, because the deals are matched through `fakcode` and
  // the postings of kinds c, h and v through `code`.
  for (const char* cheques : {"checkk", "bcheckk"}) {
    rewriteProjectTexts(db, QLatin1String(cheques), QStringLiteral("sharh"),
                        QStringLiteral("fakcode IN (") + dealKeys + QLatin1Char(')'), dealValues, oldName, newName);
    rewriteProjectTexts(db, QLatin1String(cheques), QStringLiteral("sharh"),
                        QStringLiteral("code IN (") + entryKeys + QLatin1Char(')'), {id, id}, oldName, newName);
  }
  for (const char* expenses : {"hazineh", "bhazineh"})
    rewriteProjectTexts(db, QLatin1String(expenses), QStringLiteral("sharh"),
                        QStringLiteral("fakcode IN (") + dealKeys + QLatin1Char(')'), dealValues, oldName, newName);
  // `toname` holds the bare name with no lead before it, so it is overwritten whole, found by
  // `topid`, rather than searched for the old name.
  TableWriter::of(db).update(
      QStringLiteral("utrans"),
      {setTo(QStringLiteral("toname"), cutToColumn(QStringLiteral("utrans"), QStringLiteral("toname"), newName))},
      {eq(QStringLiteral("topid"), id)});
}

// The refusal that stands in the way of deleting the project, if any.
std::optional<QString> projectDeleteRefusal(Database& db, qint64 id) {
  // The first check that finds rows decides the message, so the order here is also the order of
  // precedence. UNION ALL is enough, since only a count above zero matters.
  if (db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT PID FROM ashkhas WHERE PID = ? "
                               "UNION ALL SELECT PID FROM bashkhas WHERE PID = ?) r"),
                {id, id})
          .toLongLong() > 0)
    return ct::projectInLedger();
  if (db.scalar(QStringLiteral("SELECT count(*) FROM utrans WHERE fPID = ?"), {id}).toLongLong() > 0)
    return ct::projectInTransfers();
  // Transfers into the project (`topid`) are counted here with the deals, while those out of it
  // (`fPID`) were caught above; a project that has only received materials therefore gets the
  // deals message.
  if (db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT pid FROM uzamin WHERE pid = ? "
                               "UNION ALL SELECT pid FROM umasaleh WHERE pid = ? "
                               "UNION ALL SELECT pid FROM uhazineh WHERE pid = ? "
                               "UNION ALL SELECT pid FROM uvhfak WHERE pid = ? "
                               "UNION ALL SELECT PID FROM uvaheds WHERE PID = ? "
                               "UNION ALL SELECT topid FROM utrans WHERE topid = ?) r"),
                {id, id, id, id, id, id})
          .toLongLong() > 0)
    return ct::projectInDeals();
  return std::nullopt;
}

// The id stands beside the name because names may repeat: saveProject lets a second project of the
// same name through when its question is answered yes.
QString projectNoteText(const QString& lead, const QString& name, qint64 id) {
  return lead + name + ct::projectCodeLead() + QString::number(id);
}

}  // namespace

// Searches once for each lead, the second time in the result of the first. An empty old name is
// turned away at once, as the lead alone would then match.
QString replaceProjectName(const QString& text, const QString& oldName, const QString& newName) {
  if (oldName.isEmpty() || oldName == newName) return text;
  QString out = text;
  for (const QString& lead : {ct::projectLead(), ct::profitLead()}) {
    const QString from = lead + oldName;
    qsizetype at = 0;
    while ((at = out.indexOf(from, at)) >= 0) {
      if (endsProjectName(out, at + from.size())) {
        out.replace(at, from.size(), lead + newName);
        // Goes on after the inserted name, so a new name is not searched again. Renaming Park to
        // Park North with the seven-character lead at 0 moves `at` to 7 + 10 = 17; starting again
        // at 0 would match Park inside the new name without end.
        at += lead.size() + newName.size();
      } else {
        // Only the beginning of a longer name, such as Park2: it is left as it is, and stepping
        // over it keeps the loop moving.
        at += from.size();
      }
    }
  }
  return out;
}

QList<ProjectRecord> listProjects(Database& db, const ProjectListOrder& order) {
  static const char* const columns[] = {"ProID", "PrMo", "Pname", "tarikh"};
  // A column outside 0 to 3 falls back to the name. The array follows the order of
  // ProjectListOrder::Column, so the two have to change together.
  const int c = order.column >= 0 && order.column < 4 ? order.column : int(ProjectListOrder::Name);
  QString sql = QStringLiteral("SELECT ") + kProjectColumns + QStringLiteral(" FROM uprj");
  QVariantList values;
  if (order.dateRange) {
    sql += QStringLiteral(" WHERE tarikh >= ? AND tarikh <= ?");
    values << order.from << order.to;
  }
  // A column name cannot be bound as a value, so it comes from the fixed array above. ProID
  // settles ties, ascending in both directions, which gives projects of equal name or date a fixed
  // order.
  sql += QStringLiteral(" ORDER BY ") + QLatin1String(columns[c]) +
         (order.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")) + QStringLiteral(", ProID");
  QList<ProjectRecord> rows;
  QSqlQuery q = db.query(sql, values);
  while (q.next()) rows << projectOf(q);
  return rows;
}

std::optional<ProjectRecord> readProject(Database& db, qint64 proId, bool lock) {
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + kProjectColumns + QStringLiteral(" FROM uprj WHERE ProID = ?") +
                             (lock ? db.dialect().forUpdate() : QString()),
                         {proId});
  if (!q.next()) return std::nullopt;
  return projectOf(q);
}

QString getProjectName(Database& db, qint64 proId) {
  const auto p = readProject(db, proId);
  return p ? p->pname : QString();
}

ProjectSaveResult saveProject(const PostingContext& ctx, const ProjectRecord& project, const QString& caption) {
  // Starts as Refused with id 0, so the early returns for a missing right or an empty name need to
  // set nothing.
  ProjectSaveResult result;
  Database& db = ctx.db;
  const bool change = project.proId != 0;
  if (change && !Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return result;
  }
  if (project.pname.trimmed().isEmpty()) {
    inform(caption, ct::projectNameMissing());
    return result;
  }
  // The question is asked only when the count is above zero, and before the transaction opens. A
  // no becomes Declined, which lets the caller tell it from a refusal.
  if (db.scalar(QStringLiteral("SELECT count(ProID) FROM uprj WHERE Pname = ?"), {project.pname}).toLongLong() > 0 &&
      !ask(caption, ct::duplicateProjectName())) {
    result.outcome = ProjectSaveOutcome::Declined;
    return result;
  }
  try {
    BooksTransaction tx(db);
    const NoteMoment at = tx.noteMoment(ctx);
    qint64 id = project.proId;
    if (change) {
      writeProjectChange(ctx, at, project);
    } else {
      // The date comes from ctx.today() and the count of units starts at 0, whatever `project`
      // carries in those fields. The returned key is needed at once, for the note's text.
      id = tx.writer().insertReturningKey(QStringLiteral("uprj"), QStringLiteral("PrMo,Pname,tarikh,tozihat,vaheds"),
                                          {project.prMo, project.pname, ctx.today(), project.tozihat, 0},
                                          QStringLiteral("ProID"), project.pname);
      insertNoteRow(db, at, words::bookProject(), words::opAdd(),
                    projectNoteText(ct::projectCreated(), project.pname, id), ctx.user);
    }
    tx.commit();
    // Set only after the commit, so a failed save returns id 0 even if the insert had already
    // produced a key.
    result.proId = id;
  } catch (const std::exception& e) {
    failWith(caption, ct::processErrorCrLf(), e);
    result.outcome = ProjectSaveOutcome::Failed;
    return result;
  }
  result.outcome = ProjectSaveOutcome::Saved;
  // Sent after the commit, so a listener that reads again finds the new rows. The last value is
  // true for a new project and false for a change.
  ChangeNotifier::announce({{QStringLiteral("uprj"), QStringLiteral("sandoogh"), QStringLiteral("ashkhas"),
                             QStringLiteral("checkk"), QStringLiteral("hazineh"), QStringLiteral("utrans")},
                            !change});
  return result;
}

void writeProjectChange(const PostingContext& ctx, const NoteMoment& at, const ProjectRecord& project) {
  Database& db = ctx.db;
  const qint64 id = project.proId;
  // The project as the list read it, held: another computer's rename or
  // delete since is refused rather than overwritten.
  lockRowAsRead(db, QStringLiteral("SELECT ") + kProjectShownColumns + QStringLiteral(" FROM uprj WHERE ProID = ?"),
                {id}, project.asRead);
  // Read again now that the row is held, because the rename needs the name as stored, not as the
  // dialog sent it.
  const auto stored = readProject(db, id);
  if (!stored) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
  if (stored->pname != project.pname) renameProjectInRows(db, id, stored->pname, project.pname);
  // `tarikh` and `vaheds` are left out, so the creation date and the count of units keep their
  // stored values whatever the record holds.
  TableWriter::of(db).update(QStringLiteral("uprj"),
                             {setTo(QStringLiteral("PrMo"), project.prMo),
                              setTo(QStringLiteral("Pname"), project.pname),
                              setTo(QStringLiteral("tozihat"), project.tozihat)},
                             {eq(QStringLiteral("ProID"), id)}, NoRow::ChangedByOthers, project.pname);
  // Gives the old name, then the new name with the id. The lead passed to projectNoteText is empty
  // because the text before it already opens the sentence.
  insertNoteRow(db, at, words::bookProject(), words::opChange(),
                ct::projectChanged() + stored->pname + ct::projectTo() + projectNoteText(QString(), project.pname, id),
                ctx.user);
}

bool deleteProject(const PostingContext& ctx, qint64 proId, const QString& caption) {
  Database& db = ctx.db;
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return false;
  }
  const auto project = readProject(db, proId);
  if (!project) {
    inform(caption, ct::nothingToDelete());
    return false;
  }
  if (const auto refusal = projectDeleteRefusal(db, proId)) {
    inform(caption, *refusal);
    return false;
  }
  // Asked before the transaction: no question while it holds the database.
  if (!ask(caption, ct::deleteQuestion())) return false;
  try {
    BooksTransaction tx(db);
    // Taken with the lock, so a rename or delete that takes the same lock waits until this
    // transaction ends; the checks below then run against the held project.
    const auto stored = readProject(db, proId, true);
    if (!stored) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
    // Another computer may have posted on the project meanwhile: the same
    // checks, refused without a further message.
    if (projectDeleteRefusal(db, proId)) return false;
    tx.writer().removeOne(QStringLiteral("uprj"), {eq(QStringLiteral("ProID"), proId)});
    // Uses the name read under the lock, not the one read before the question, since a rename may
    // have come between the two.
    insertNoteRow(db, tx.noteMoment(ctx), words::bookProject(), words::opDelete(),
                  projectNoteText(ct::projectDeleted(), stored->pname, proId), ctx.user);
    tx.commit();
  } catch (const std::exception& e) {
    failWith(ct::deleteCaption(), ct::processErrorCrLf(), e);
    return false;
  }
  ChangeNotifier::announce({{QStringLiteral("uprj"), QStringLiteral("sandoogh")}, false});
  return true;
}

ProjectBalance projectBalance(Database& db, qint64 proId) {
  ProjectBalance b;
  auto sum = [&db](const QString& sql, const QVariantList& values) {
    return db.scalar(sql, values).toDouble();  // no row: a null, 0
  };
  // The partnership rows are summed with their sign turned: a `mondehf` total of -1000 gives a
  // partnership of 1000.
  b.partnership = -sum(QStringLiteral("SELECT sum(mondehf) FROM ashkhas WHERE PID = ? AND PK = ?"),
                       {proId, words::sourcePartnership()});
  const QString bought = words::invoicePurchase(), returned = words::invoiceSalesReturn();
  // A `uzamin` row of 10 by 20 at price 3 with a `takhfif` of 50 adds 10 * 20 * 3 - 50 = 550. Land
  // and materials count sales returns along with purchases, units count purchases only, and
  // expenses only the rows whose `pardar` is the paid word.
  b.spent = sum(QStringLiteral("SELECT sum(sizew*sizel*price-takhfif) FROM uzamin WHERE pid = ? AND kind IN (?, ?)"),
                {proId, bought, returned}) +
            sum(QStringLiteral("SELECT sum(s_ize*price-takhfif) FROM uhazineh WHERE pid = ? AND pardar = ?"),
                {proId, words::paid()}) +
            sum(QStringLiteral("SELECT sum(ghymatkoly-takhfif) FROM umasaleh WHERE pid = ? AND kind IN (?, ?)"),
                {proId, bought, returned}) +
            sum(QStringLiteral("SELECT sum(ghymatkoly-takhfif) FROM uvhfak WHERE pid = ? AND kind = ?"), {proId, bought});
  return b;
}

// A partnership of 1000 and 550 spent leave 450 for the last line; it turns negative once the
// deals cost more than the partners' money.
QString projectBalanceText(const ProjectBalance& b) {
  return QStringLiteral("مجموع مبالغ شراكت:") + formatAmount(b.partnership) + QStringLiteral("\r\n") +
         QStringLiteral("مجموع مبالغ خرج شده:") + formatAmount(b.spent) + QStringLiteral("\r\n") +
         QStringLiteral("ــــــــــــــــ") + QStringLiteral("\r\n") + QStringLiteral("مانده پروژه:") +
         formatAmount(b.balance());
}
