/*
 * Manages a project's partners and divides its profit among them. The changes follow one path:
 * questions to the user come before the transaction, the data is checked again inside it, and the
 * change is announced only after the commit. Shares are keyed by the person's code, while the
 * ledger tables know persons by name, so the queries go through `mashkhas` to join the two. What
 * postProfitShares writes is what projectProfitPosted later looks for, and the two must be changed
 * together.
 */
#include "construction/partners.h"

#include <QSqlQuery>
#include <cmath>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "construction/construction_texts.h"
#include "construction/projects.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/input_clean.h"
#include "persons/person_picker.h"
#include "persons/person_texts.h"

namespace ct = constructiontext;

namespace {

// Two decimals, ties to even.
double shareRoundedToHundredths(double v) { return std::nearbyint(v * 100) / 100; }

// Writes without looking at the total of the shares. Callers either check it first, as
// storePartnerShare does, or replace the shares of all listed partners, as sharesFromCapital does.
void writePartnerShare(Database& db, qint64 projectId, qint64 personCode, double share) {
  TableWriter::of(db).update(QStringLiteral("ushoraka"), {setTo(QStringLiteral("darsad"), share)},
                             {eq(QStringLiteral("prjid"), projectId), eq(QStringLiteral("shid"), personCode)},
                             NoRow::ChangedByOthers);
}

}  // namespace

bool projectProfitPosted(Database& db, qint64 projectId) {
  // Told from a partner's own "u" entries (a capital entered on the
  // statement) by the description's lead; the project's name after it only
  // labels the rows, so a rename meanwhile does not hide them.
  const QString lead = ct::profitLead();
  const QString profitRow = QStringLiteral("PID = ? AND PK = ? AND kind = ? AND ") +
                            db.dialect().left(QStringLiteral("sharh"), columnLength(lead)) + QStringLiteral(" = ?");
  // The condition appears once for each table, so its four values are bound twice, in the same
  // order.
  const QVariantList values{projectId, words::sourcePartnership(), words::entryMisc(), lead};
  return db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM ashkhas WHERE ") + profitRow +
                       QStringLiteral(") + (SELECT count(*) FROM bashkhas WHERE ") + profitRow + QLatin1Char(')'),
                   values + values)
             .toLongLong() > 0;
}

// Rounding to whole hundredths removes the floating-point residue of a sum before it is compared.
// Shares of 33.33, 33.33 and 33.34 give 10000 and are complete; three of 33.33 give 9999 and are
// not.
qint64 shareHundredths(double shares) { return std::llround(shares * 100); }
bool sharesComplete(double shares) { return shareHundredths(shares) == 10'000; }

QList<ProjectPartner> listProjectPartners(Database& db, qint64 projectId) {
  QList<ProjectPartner> out;
  // Partnership rows are summed per name in a subquery before the join, so a partner with several
  // rows still comes out once. A partner without such rows gets a capital of 0, and one whose code
  // has no person in `mashkhas` is left out.
  QSqlQuery q = db.query(
      QStringLiteral("SELECT a.prjid, a.shid, b.esm, a.darsad, coalesce(s.total, 0), b.phone, b.address "
                     "FROM ushoraka a JOIN mashkhas b ON a.shid = b.code "
                     "LEFT JOIN (SELECT esmcode, sum(mondehf) AS total FROM ashkhas WHERE PID = ? AND PK = ? "
                     "GROUP BY esmcode) s ON s.esmcode = b.esm "
                     "WHERE a.prjid = ? ORDER BY b.esm"),
      {projectId, words::sourcePartnership(), projectId});
  while (q.next())
    out << ProjectPartner{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                          q.value(3).toDouble(),   q.value(4).toDouble(),   q.value(5).toString(),
                          q.value(6).toString()};
  return out;
}

double sharesTotal(const QList<ProjectPartner>& partners) {
  double sum = 0;
  for (const ProjectPartner& p : partners) sum += p.darsad;
  return sum;
}

bool changePartnerShare(const PostingContext& ctx, qint64 projectId, qint64 personCode, double share,
                        const QString& caption) {
  Database& db = ctx.db;
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return false;
  }
  // Asked before the transaction opens, so no hold is kept while the user decides.
  if (share <= 0 && !ask(caption, ct::shareNotPositiveQuestion())) return false;
  try {
    BooksTransaction tx(db);
    storePartnerShare(db, projectId, personCode, share);
    tx.commit();
  } catch (const AppError& e) {
    showDlg(0, caption, e.text());
    return false;
  }
  // Announced after the commit, so a window that reads again finds the new share.
  ChangeNotifier::announce({{QStringLiteral("ushoraka")}, false});
  return true;
}

void storePartnerShare(Database& db, qint64 projectId, qint64 personCode, double share) {
  // Must run before the write and in the same transaction: the hold it takes on the project keeps
  // the counted shares valid until the new one is stored.
  requireSharesWithin100(db, projectId, personCode, share);
  writePartnerShare(db, projectId, personCode, share);
}

bool sharesFromCapital(const PostingContext& ctx, qint64 projectId, const QString& caption) {
  Database& db = ctx.db;
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return false;
  }
  try {
    BooksTransaction tx(db);
    // Held as every change of the shares holds it: a partner another
    // computer adds meanwhile counts these shares.
    holdProjectShares(db, projectId);
    // Read only after the hold, so the capitals are divided among the partners as they stand under
    // it.
    const QList<ProjectPartner> partners = listProjectPartners(db, projectId);
    double whole = 0;
    for (const ProjectPartner& p : partners) whole += p.capital;
    if (partners.isEmpty()) return false;
    // Signed capitals can cancel out, such as 500 and -500; the division below needs a whole other
    // than 0.
    if (whole == 0) throw AppError(ct::capitalTotalZero());
    // Capitals of 300 and 100 give 75 and 25. Capitals of -300 and -100 give the same, since the
    // signs cancel in the division.
    for (const ProjectPartner& p : partners)
      writePartnerShare(db, projectId, p.shid, shareRoundedToHundredths(p.capital / whole * 100));
    tx.commit();
  } catch (const AppError& e) {
    failWith(caption, ct::processErrorCrLf(), e);
    return false;
  }
  ChangeNotifier::announce({{QStringLiteral("ushoraka")}, false});
  return true;
}

bool removePartner(const PostingContext& ctx, qint64 projectId, qint64 personCode, const QString& caption) {
  Database& db = ctx.db;
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return false;
  }
  if (!ask(caption, ct::deleteQuestion())) return false;
  try {
    BooksTransaction tx(db);
    // Ledger rows carry the person's name in esmcode, so the code is turned into the name before
    // they are counted.
    const QString name =
        db.scalar(QStringLiteral("SELECT esm FROM mashkhas WHERE code = ?"), {personCode}).toString();
    // Archived rows count as well as live ones: a partner whose rows have all moved to `bashkhas`
    // still cannot be removed.
    const qint64 rows =
        db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM ashkhas WHERE PID = ? AND esmcode = ? AND PK = ?) + "
                                 "(SELECT count(*) FROM bashkhas WHERE PID = ? AND esmcode = ? AND PK = ?)"),
                  {projectId, name, words::sourcePartnership(), projectId, name, words::sourcePartnership()})
            .toLongLong();
    if (rows > 0) throw AppError(ct::partnerHasRows());
    tx.writer().remove(QStringLiteral("ushoraka"),
                       {eq(QStringLiteral("prjid"), projectId), eq(QStringLiteral("shid"), personCode)});
    tx.commit();
  } catch (const AppError& e) {
    inform(caption, e.text());
    return false;
  }
  ChangeNotifier::announce({{QStringLiteral("ushoraka")}, false});
  return true;
}

QList<ProjectPerson> listProjectPersons(Database& db, qint64 projectId, bool projectOnly) {
  QString sql = QStringLiteral(
      "SELECT m.code, m.esm, s.total, m.mondeh, m.phone, m.address FROM mashkhas m "
      "LEFT JOIN (SELECT esmcode, sum(mondehf) AS total FROM ashkhas WHERE PID = ? GROUP BY esmcode) s "
      "ON s.esmcode = m.esm");
  QVariantList values{projectId};
  if (projectOnly) {
    // A subquery rather than a join, so a person with many deal rows is listed once. It only
    // selects the persons; the balance beside them still sums all their rows in the project,
    // partnership rows included.
    sql += QStringLiteral(" WHERE m.esm IN (SELECT esmcode FROM ashkhas WHERE PID = ? AND PK <> ?)");
    values << projectId << words::sourcePartnership();
  }
  sql += QStringLiteral(" ORDER BY m.esm");
  QList<ProjectPerson> out;
  QSqlQuery q = db.query(sql, values);
  while (q.next()) {
    ProjectPerson p;
    p.code = q.value(0).toLongLong();
    p.esm = q.value(1).toString();
    // NULL means no rows in the project and leaves the optional empty, while rows that cancel out
    // give a balance of 0.
    if (!q.value(2).isNull()) p.projectBalance = q.value(2).toDouble();
    p.mondeh = q.value(3).toDouble();
    p.phone = q.value(4).toString();
    p.address = q.value(5).toString();
    out << p;
  }
  return out;
}

// ---- the profit

QList<ProfitShare> profitShares(Database& db, qint64 projectId, double profit) {
  QList<ProfitShare> out;
  // The amounts are not rounded: 12.5 percent of 1001 gives 125.125.
  for (const ProjectPartner& p : listProjectPartners(db, projectId))
    out << ProfitShare{p.esm, p.darsad, p.shid, p.darsad / 100 * profit};
  return out;
}

bool profitSharesPostable(const QList<ProfitShare>& shares) {
  double sum = 0;
  for (const ProfitShare& s : shares) sum += s.darsad;
  return !shares.isEmpty() && sharesComplete(sum);
}

bool postProfitShares(const PostingContext& ctx, qint64 projectId, double profit, const QString& caption) {
  Database& db = ctx.db;
  // An early answer for the usual case, taken without any hold; the count that decides is the one
  // inside the transaction.
  if (projectProfitPosted(db, projectId)) {
    showDlg(1, caption, ct::profitAlreadyPosted());
    return false;
  }
  const QList<ProfitShare> shares = profitShares(db, projectId, profit);
  if (!profitSharesPostable(shares)) return false;
  // Carried out of the try block so that the message appears after the transaction has ended, not
  // while it holds the project's row.
  bool already = false;
  try {
    // Holding the year; the profit is posted on this moment, never into a closed year.
    BooksTransaction tx(db);
    const PostingMoment at = tx.check(ctx.nowDateTime());
    // The project's row is held before the count: of two computers posting
    // at once the second counts only after the first has committed, and
    // finds its rows. Its name, read here, labels the rows (the window's may
    // be older than a rename).
    const auto project = readProject(db, projectId, true);
    if (!project) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
    const QString profitText = ct::profitLead() + project->pname;
    // Counted again under the hold, because another computer may have posted since the first look.
    already = projectProfitPosted(db, projectId);
    if (!already) {
      for (const ProfitShare& s : shares) {
        LedgerRow row;
        row.fchcode = nextAshkhasKey(db).toLongLong();
        row.kind = words::entryMisc();
        row.esmcode = s.esm;
        // This lead, together with the kind and `PK` of the row, is how projectProfitPosted
        // recognizes it. A change to any of the three here alone would let the same profit be
        // posted twice.
        row.sharh = profitText;
        // A profit is entered as a negative amount: 25 percent of 1000 gives -250, and of a loss
        // of 1000 gives 250.
        row.amount = -s.sood;
        row.pid = projectId;
        row.pk = words::sourcePartnership();
        row.st = ctx.today();
        insertLedgerRow(db, words::ledgerPersons(), at, row);
        // The balance moves by the same signed amount as the ledger row and in the same
        // transaction, so the two cannot drift apart if a later partner fails.
        updateBalance(db, QStringLiteral("mashkhas"), s.esm, -s.sood, at);
      }
      tx.commit();
    }
  } catch (const std::exception& e) {
    // warnRefusal gets the first chance to show the error; what it does not take is shown as a
    // general failure.
    if (!warnRefusal(caption, e)) showDlg(0, caption, failureText(ct::processErrorCrLf(), e));
    return false;
  }
  if (already) {
    showDlg(1, caption, ct::profitAlreadyPosted());
    return false;
  }
  ChangeNotifier::announce({{QStringLiteral("ashkhas"), QStringLiteral("mashkhas")}, true});
  return true;
}
