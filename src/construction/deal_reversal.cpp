#include "construction/deal_reversal.h"

#include <QSqlQuery>

#include "banking/cheque_writers.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "construction/construction_texts.h"
#include "construction/land_deals.h"
#include "construction/projects.h"
#include "construction/unit_invoices.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/messages.h"
#include "persons/statement_delete.h"

namespace ct = constructiontext;

namespace {

// What the reversal needs of a deal of any table.
struct StoredDealPostings {
  QString table;
  QString keyColumn;
  qint64 key = 0;
  QString date;  // the deal's date, for the fiscal-year guard
  DealDirection direction;
  double total = 0;  // before the discount
  double naghd = 0, gn = 0, takhfif = 0, mondeh = 0;
  QString party;
  bool partyDefined = false;
  QString ledgerKind;
  QString documentText;
  QString documentBook;
  QString documentKarkard;
  QString prefix;  // of the remainder, cash, non-cash and discount rows
  QString discountText;
  bool paidTransfersThroughCash = true;
};

void reverseStoredDeal(const PostingContext& ctx, const StoredDealPostings& d, bool deleteDeal) {
  Database& db = ctx.db;
  // The stored deal's whole day, the form of a date the guard compares.
  FiscalYearGuard::canDelete(db, d.date + QStringLiteral("-23:59:59"));
  const QString at = ctx.nowDateTime();
  const DealDirection& dir = d.direction;
  const double undo = -dir.sign();
  auto journal = [&](const QString& sharh, double amount, const QString& nov, const QString& karkard,
                     const QString& other = QString()) {
    insertCashRow(db, {at, words::opDelete(), sharh, amount, nov, karkard, ctx.user, other});
  };

  journal(d.documentText, -undo * d.total, d.documentBook, d.documentKarkard);

  if (db.scalar(QStringLiteral("SELECT count(*) FROM bcheckk WHERE fakcode = ? OR faknum = ?"), {d.key, d.key})
          .toLongLong() > 0)
    throw AppError(ct::chequesArchived());

  struct Line {
    qint64 code;
    qint64 faknum;
    QString bank, tarikh, number, sharh, status;
    double amount;
  };
  QList<Line> lines;
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT code, faknum, bank, tarikh, shoomarehch, sharh, status, mablaghch "
                                          "FROM checkk WHERE fakcode = ? OR faknum = ? ORDER BY code"),
                           {d.key, d.key});
    while (q.next())
      lines << Line{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toString(),   q.value(5).toString(),   q.value(6).toString(), q.value(7).toDouble()};
  }
  const QChar dash = QLatin1Char('-');
  const QString word = dir.word(), other = dir.opposite();
  for (const Line& l : lines) {
    if (l.status != words::chequeTransfer()) {
      if (l.faknum != d.key) {
        if (l.status != words::chequeNotPassed()) throw AppError(ct::chequesNotOpen());
        journal(ct::chequeLead() + word + QLatin1Char(' ') + l.bank + l.tarikh + dash + l.number, undo * l.amount,
                words::bookCheque(), other);
      } else {
        // A received cheque spent on the deal is open again, only from the
        // spent state and only that one row.
        updateWhere(db, QStringLiteral("checkk"),
                    {setTo(QStringLiteral("faknum"), 0), setTo(QStringLiteral("status"), words::chequeNotPassed())},
                    {eq(QStringLiteral("code"), l.code), eq(QStringLiteral("faknum"), d.key),
                     eq(QStringLiteral("status"), words::chequeSpent())},
                    true);
        journal(ct::spentChequeLead() + l.bank + l.tarikh + dash + l.number, undo * l.amount, words::bookCheque(),
                other);
      }
    } else if (dir.paid && (d.paidTransfersThroughCash || l.bank.isEmpty())) {
      addCashBalance(db, undo * l.amount);
      journal(ct::transferLead() + word + QLatin1Char(' ') + l.tarikh + dash + l.number + dash + l.sharh,
              undo * l.amount, words::bookCash(), other);
    } else {
      journal(ct::transferLead() + word + QLatin1Char(' ') + l.bank + l.tarikh + dash + l.number, undo * l.amount,
              words::bookBank(), other, l.bank);
      updateWhere(db, QStringLiteral("bank"), {addTo(QStringLiteral("moojodi"), undo * l.amount)},
                  {eq(QStringLiteral("Esmbank"), l.bank)}, true);
    }
  }
  deleteCheques(db, QStringLiteral("checkk"), {eq(QStringLiteral("fakcode"), d.key)}, false);

  if (d.partyDefined) {
    updateBalance(db, QStringLiteral("mashkhas"), d.party, undo * d.mondeh, at);
    const int removed = db.exec(QStringLiteral("DELETE FROM ashkhas WHERE fchcode = ? AND kind = ?"),
                                {d.key, d.ledgerKind});
    if (removed == 0) throw AppError(ct::ledgerArchived());
  }
  if (d.mondeh != 0) journal(d.prefix, undo * d.mondeh, words::bookPersons(), words::noDirection());
  if (d.naghd != 0) {
    addCashBalance(db, undo * d.naghd);
    journal(d.prefix + ct::cashTail(), undo * d.naghd, words::bookCash(), other);
  }
  if (d.gn != 0) journal(d.prefix, undo * d.gn, words::bookNonCash(), other);
  if (d.takhfif != 0) {
    journal(d.discountText, undo * d.takhfif, words::bookExpense(), words::noDirection());
    const int removed = db.exec(QStringLiteral("DELETE FROM hazineh WHERE fakcode = ? AND kind = ?"),
                                {d.key, words::expenseDiscount()});
    if (removed == 0) throw AppError(ct::discountArchived());
  }
  if (deleteDeal) {
    logDeletedRecord(db, d.table, QString::number(d.key));
    deleteWhere(db, d.table, {eq(d.keyColumn, d.key)}, true);
  }
}

}  // namespace

void reverseLandDeal(const PostingContext& ctx, const QString& projectName, qint64 fakcode, bool deleteDeal) {
  const auto found = readLandDeal(ctx.db, fakcode);
  if (!found) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
  const LandDeal& deal = *found;
  StoredDealPostings d;
  d.table = QStringLiteral("uzamin");
  d.keyColumn = QStringLiteral("fakcode");
  d.key = fakcode;
  d.date = deal.tarikh;
  d.direction = deal.direction();
  d.total = deal.total();
  d.naghd = deal.naghd;
  d.gn = deal.gn;
  d.takhfif = deal.takhfif;
  d.mondeh = deal.mondeh;
  d.party = deal.esmcode;
  d.partyDefined = deal.code != -1;
  d.ledgerKind = QString(landDealLetter());
  d.documentText = landDocumentText(deal, projectName);
  d.documentBook = words::bookInvoice();
  d.documentKarkard = d.direction.word();
  d.prefix = landPartText(deal);
  d.discountText = ct::discountLead() + d.prefix;
  d.paidTransfersThroughCash = true;
  reverseStoredDeal(ctx, d, deleteDeal);
}

void reverseUnitInvoice(const PostingContext& ctx, const QString& projectName, qint64 fid, bool deleteDeal) {
  const auto found = readUnitInvoice(ctx.db, fid);
  if (!found) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
  const UnitInvoice& inv = *found;
  StoredDealPostings d;
  d.table = QStringLiteral("uvhfak");
  d.keyColumn = QStringLiteral("fid");
  d.key = fid;
  d.date = inv.tarikh;
  d.direction = inv.direction();
  d.total = inv.ghymatkoly;
  d.naghd = inv.naghd;
  d.gn = inv.gn;
  d.takhfif = inv.takhfif;
  d.mondeh = inv.mondeh;
  d.party = inv.esm;
  d.partyDefined = inv.ecode != -1;
  d.ledgerKind = QString(unitInvoiceLetter());
  d.documentText = unitDocumentText(inv, projectName);
  d.documentBook = words::bookInvoice();
  d.documentKarkard = d.direction.word();
  d.prefix = unitPartText(inv);
  d.discountText = ct::discountLead() + d.prefix;
  d.paidTransfersThroughCash = true;
  reverseStoredDeal(ctx, d, deleteDeal);
  if (deleteDeal) {
    const QString link = inv.sale() ? QStringLiteral("FID") : QStringLiteral("KID");
    ctx.db.exec(QStringLiteral("UPDATE uvaheds SET ") + link + QStringLiteral(" = 0 WHERE ") + link +
                    QStringLiteral(" = ?"),
                {fid});
  }
}

bool reverseDeal(const PostingContext& ctx, QChar letter, const QString& projectName, qint64 key, bool deleteDeal) {
  if (letter == landDealLetter()) {
    reverseLandDeal(ctx, projectName, key, deleteDeal);
    return true;
  }
  if (letter == unitInvoiceLetter()) {
    reverseUnitInvoice(ctx, projectName, key, deleteDeal);
    return true;
  }
  return false;
}

bool deleteProjectDeal(const PostingContext& ctx, QChar letter, qint64 key, const QString& projectName,
                       const QString& caption) {
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return false;
  }
  if (!ask(caption, ct::deleteQuestion())) return false;
  bool deleted = false;
  try {
    Transaction tx(ctx.db);
    deleted = reverseDeal(ctx, letter, projectName, key, true);
    tx.commit();
  } catch (const std::exception& e) {
    fail(caption, ct::processErrorCrLf() + userErrorText(e));
    return false;
  }
  if (deleted)
    ChangeNotifier::announce({{QStringLiteral("uzamin"), QStringLiteral("sandoogh"), QStringLiteral("asandooghs"),
                               QStringLiteral("checkk"), QStringLiteral("bank"), QStringLiteral("mashkhas"),
                               QStringLiteral("ashkhas"), QStringLiteral("hazineh"), QStringLiteral("WDeletedRecords"),
                               QStringLiteral("uvhfak"), QStringLiteral("uvaheds")},
                              false});
  return deleted;
}

void registerConstructionStatementDeletes() {
  registerStatementDeleter(
      QString(landDealLetter()),
      [](const PostingContext& ctx, const StatementBook&, const StatementRow& row,
         const QString&) -> std::optional<RowRefusal> {
        if (!Session::instance().mayChangeDelete()) return RowRefusal{QString(), sessiontext::changeDeleteRefused()};
        reverseLandDeal(ctx, getProjectName(ctx.db, row.pid), row.fchcode, true);
        return std::nullopt;
      },
      {QStringLiteral("uzamin"), QStringLiteral("checkk"), QStringLiteral("bank"), QStringLiteral("hazineh")});
  registerStatementDeleter(
      QString(unitInvoiceLetter()),
      [](const PostingContext& ctx, const StatementBook&, const StatementRow& row,
         const QString&) -> std::optional<RowRefusal> {
        if (!Session::instance().mayChangeDelete()) return RowRefusal{QString(), sessiontext::changeDeleteRefused()};
        reverseUnitInvoice(ctx, getProjectName(ctx.db, row.pid), row.fchcode, true);
        return std::nullopt;
      },
      {QStringLiteral("uvhfak"), QStringLiteral("uvaheds"), QStringLiteral("checkk"), QStringLiteral("bank"),
       QStringLiteral("hazineh")});
}
