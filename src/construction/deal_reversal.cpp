#include "construction/deal_reversal.h"

#include <QSqlQuery>

#include "banking/settlement_postings.h"
#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "construction/construction_texts.h"
#include "construction/deal_settlement.h"
#include "construction/land_deals.h"
#include "construction/materials_transfers.h"
#include "construction/projects.h"
#include "construction/unit_invoices.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "persons/statement_delete.h"

namespace ct = constructiontext;

namespace {

// The reversal of a stored deal of any member (its header as stored).
void reverseStoredDeal(const PostingContext& ctx, BooksTransaction& tx, const DealHeader& d, const QString& projectName,
                       bool deleteDeal) {
  Database& db = ctx.db;
  const DealMemberTraits& member = d.traits();
  const bool expense = d.member == DealMember::Expense;
  TableWriter& w = tx.writer();
  // What the reversal takes away was posted at the deal's entry moment, and
  // every row it writes carries this one: neither may lie in a closed year.
  tx.checkRemoval(d.tarikhv);
  const PostingMoment at = tx.checkRemoval(ctx.nowDateTime());
  const DealDirection dir = d.direction();
  const double undo = -dir.sign();
  auto journal = [&](const QString& sharh, double amount, const QString& nov, const QString& karkard,
                     const QString& other = QString()) {
    insertCashRow(db, at, {words::opDelete(), sharh, amount, nov, karkard, ctx.user, other});
  };

  if (expense)
    journal(dealDocumentText(d, projectName), -undo * d.total, words::bookExpense(), words::noDirection());
  else
    journal(dealDocumentText(d, projectName), -undo * d.total, words::bookInvoice(), dir.word());

  if (db.scalar(QStringLiteral("SELECT count(*) FROM bcheckk WHERE fakcode = ? OR faknum = ?"), {d.key, d.key})
          .toLongLong() > 0)
    throw AppError(expense ? ct::expenseChequesArchived() : ct::chequesArchived());
  // Its own cheques must all be open.
  if (db.scalar(QStringLiteral("SELECT count(*) FROM checkk WHERE fakcode = ? AND status <> ? AND status <> ?"),
                {d.key, words::chequeTransfer(), words::chequeNotPassed()})
          .toLongLong() > 0)
    throw AppError(expense ? ct::expenseChequesNotOpen() : ct::chequesNotOpen());
  const QString toAccountKind = member.toAccountLetter.isNull() ? QString() : QString(member.toAccountLetter);
  if (!toAccountKind.isEmpty() &&
      db.scalar(QStringLiteral("SELECT count(*) FROM bashkhas WHERE fchcode = ? AND kind = ?"), {d.key, toAccountKind})
              .toLongLong() > 0)
    throw AppError(ct::toAccountArchived());

  // The cash box before any bank, as every writer takes them (a sale with a
  // transfer holds the cash box and then its bank; the other order would
  // deadlock with it on a server).
  holdCashBox(db);
  // The cheques, transfers and to-account amounts, through the reversal of
  // what the settlement posted: a transfer gives its money back to the bank
  // or cash box it moved, whatever the member.
  SettlementDocument settled(at);
  settled.key = d.key;
  settled.direction = dir.opposite();
  settled.sign = undo;
  settled.amal = words::opDelete();
  settled.user = ctx.user;
  settled.texts = dealPartTexts(dir.word());
  settled.texts.otherAccount = [](const OtherAccountPosting& p) { return p.sharh; };
  settled.others.kind = toAccountKind;
  settled.others.bookWord = words::bookPersons();
  reverseSettlementParts(db, settled);

  const QString other = dir.opposite();
  const QString prefix = dealReversalPrefix(d);
  if (d.code != -1) {
    updateBalance(db, QStringLiteral("mashkhas"), d.party, undo * d.mondeh, at);
    const int removed = w.remove(QStringLiteral("ashkhas"), {eq(QStringLiteral("fchcode"), d.key),
                                                             eq(QStringLiteral("kind"), QString(member.letter))});
    if (removed == 0) throw AppError(expense ? ct::expenseLedgerArchived() : ct::ledgerArchived());
  }
  if (d.mondeh != 0) journal(prefix, undo * d.mondeh, words::bookPersons(), words::noDirection());
  if (d.naghd != 0) {
    addCashBalance(db, undo * d.naghd);
    journal(prefix + ct::cashTail(), undo * d.naghd, words::bookCash(), other);
  }
  if (d.gn != 0) journal(prefix, undo * d.gn, words::bookNonCash(), other);
  if (d.takhfif != 0) {
    journal(ct::discountLead() + prefix, undo * d.takhfif, words::bookExpense(), words::noDirection());
    const int removed = w.remove(QStringLiteral("hazineh"), {eq(QStringLiteral("fakcode"), d.key),
                                                             eq(QStringLiteral("kind"), words::expenseDiscount())});
    if (removed == 0) throw AppError(expense ? ct::expenseDiscountArchived() : ct::discountArchived());
  }
  // The lines of a materials deal go whatever the flag: a change writes them again.
  if (d.member == DealMember::Materials) w.remove(QStringLiteral("UMsList"), {eq(QStringLiteral("fcode"), d.key)});
  if (deleteDeal) {
    logDeletedRecord(db, member.table, QString::number(d.key));
    w.remove(member.table, {eq(member.keyColumn, d.key)}, true);
  }
}

}  // namespace

void reverseDealOf(const PostingContext& ctx, BooksTransaction& tx, DealMember member, const QString& projectName,
                   qint64 key, bool deleteDeal, const QVariantList& asRead) {
  // Locked first: a deal another computer deleted meanwhile is refused as
  // such, not by the archive tests, and one it changed is not reversed with
  // the amounts this computer read.
  reverseStoredDeal(ctx, tx, lockDealAsRead(ctx.db, member, key, asRead), projectName, deleteDeal);
}

void reverseLandDeal(const PostingContext& ctx, BooksTransaction& tx, const QString& projectName, qint64 fakcode,
                     bool deleteDeal) {
  reverseDealOf(ctx, tx, DealMember::Land, projectName, fakcode, deleteDeal);
}

std::optional<DealMember> dealMemberOfLetter(QChar letter) {
  for (DealMember m : {DealMember::Land, DealMember::Materials, DealMember::Expense, DealMember::Unit})
    if (dealMemberTraits(m).letter == letter) return m;
  return std::nullopt;
}

void reverseUnitInvoice(const PostingContext& ctx, BooksTransaction& tx, const QString& projectName, qint64 fid,
                        bool deleteDeal, const QVariantList& asRead) {
  const DealHeader found = lockDealAsRead(ctx.db, DealMember::Unit, fid, asRead);
  reverseStoredDeal(ctx, tx, found, projectName, deleteDeal);
  if (deleteDeal) {
    const QString link = found.kind == words::invoiceSale() ? QStringLiteral("FID") : QStringLiteral("KID");
    tx.writer().update(QStringLiteral("uvaheds"), {setTo(link, 0)}, {eq(link, fid)});
  }
}

bool reverseDeal(const PostingContext& ctx, BooksTransaction& tx, QChar letter, const QString& projectName, qint64 key,
                 bool deleteDeal, const QVariantList& asRead) {
  const auto member = dealMemberOfLetter(letter);
  if (!member) return false;
  // Unit invoices free their units as well.
  if (*member == DealMember::Unit)
    reverseUnitInvoice(ctx, tx, projectName, key, deleteDeal, asRead);
  else
    reverseDealOf(ctx, tx, *member, projectName, key, deleteDeal, asRead);
  return true;
}

bool deleteProjectDeal(const PostingContext& ctx, QChar letter, qint64 key, const QString& projectName,
                       const QString& caption) {
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return false;
  }
  // The deal as it stands while the question is open: what the user agrees to delete.
  QVariantList asRead;
  if (const auto member = dealMemberOfLetter(letter)) {
    const auto state = storedDealState(ctx.db, *member, key);
    if (!state) {
      fail(caption, dbtext::rowChangedOrDeleted());
      return false;
    }
    asRead = *state;
  }
  if (!ask(caption, ct::deleteQuestion())) return false;
  bool deleted = false;
  try {
    BooksTransaction tx(ctx.db);
    if (letter == transferLetter()) {
      deleteTransferPair(tx, key);
      deleted = true;
    } else {
      deleted = reverseDeal(ctx, tx, letter, projectName, key, true, asRead);
    }
    tx.commit();
  } catch (const std::exception& e) {
    failWith(caption, ct::processErrorCrLf(), e);
    return false;
  }
  if (deleted)
    ChangeNotifier::announce({{QStringLiteral("uzamin"), QStringLiteral("umasaleh"), QStringLiteral("UMsList"),
                               QStringLiteral("uhazineh"), QStringLiteral("utrans"), QStringLiteral("sandoogh"), QStringLiteral("asandooghs"),
                               QStringLiteral("checkk"), QStringLiteral("bank"), QStringLiteral("mashkhas"),
                               QStringLiteral("ashkhas"), QStringLiteral("hazineh"), QStringLiteral("WDeletedRecords"),
                               QStringLiteral("uvhfak"), QStringLiteral("uvaheds")},
                              false});
  return deleted;
}

void registerConstructionStatementDeletes() {
  for (DealMember member : {DealMember::Land, DealMember::Materials, DealMember::Expense, DealMember::Unit}) {
    const DealMemberTraits& t = dealMemberTraits(member);
    QStringList tables{t.table, QStringLiteral("checkk"), QStringLiteral("bank"), QStringLiteral("hazineh")};
    if (member == DealMember::Materials) tables << QStringLiteral("UMsList");
    if (member == DealMember::Unit) tables << QStringLiteral("uvaheds");
    registerStatementDeleter(
        QString(t.letter),
        [member](const PostingContext& ctx, BooksTransaction& tx, const StatementBook&, const StatementRow& row,
                 const PostingMoment&) -> std::optional<RowRefusal> {
          if (!Session::instance().mayChangeDelete()) return RowRefusal{QString(), sessiontext::changeDeleteRefused()};
          // The deal locked, then its party's row compared with the row the
          // statement shows: a deal another computer changed meanwhile is
          // refused, not deleted in its new form. (A row no longer live is
          // left to the reversal's archive refusal.)
          const DealHeader stored = lockDealAsRead(ctx.db, member, row.fchcode, {});
          QSqlQuery live = ctx.db.query(QStringLiteral("SELECT esmcode, sharh, mondehf FROM ashkhas WHERE fchcode = ? "
                                                       "AND kind = ?"),
                                        {stored.key, QString(stored.traits().letter)});
          if (live.next() && (live.value(0).toString() != row.esmcode || live.value(1).toString() != row.sharh ||
                              live.value(2).toDouble() != row.amount))
            throw ChangedByOthers(dbtext::rowChangedOrDeleted());
          const QString project = getProjectName(ctx.db, row.pid);
          if (member == DealMember::Unit)
            reverseUnitInvoice(ctx, tx, project, row.fchcode, true);
          else
            reverseDealOf(ctx, tx, member, project, row.fchcode, true);
          return std::nullopt;
        },
        tables);
  }
}
