#pragma once
// The reversal of a settled construction deal: every posting its settlement
// made is undone (the day book with "حذف" rows, the cash box, bank balances,
// cheques and transfers, the person's balance and ledger row, the discount's
// expense row) and, when asked, the deal row is deleted. It is the first
// half of a change (the settlement then posts the deal again under the same
// key) and the whole of a delete; the hub and the person statement call the
// same routine.
//
// It runs inside the caller's transaction (`tx`). A refusal (an archived or no
// longer open cheque, an archived ledger or discount row, a closed fiscal
// year) is raised as AppError before the caller commits, so a refused
// reversal leaves nothing changed. The fiscal-year guard is asked for the
// deal's entry moment (`tarikhv`, when its postings were written) and for
// the moment the reversal's own rows carry; the cheques, transfers and
// to-account amounts go back through reverseSettlementParts
// (banking/settlement_postings.h), each transfer to the bank or cash box it
// moved.

#include <QString>

#include <optional>

#include "books/postings.h"
#include "construction/deal_members.h"

class BooksTransaction;

// The ledger letters of the deals: "i" land, "p" materials, "q" expense, "r"
// unit invoice; "w" is a materials transfer in the hub's list.
inline QChar landDealLetter() { return QLatin1Char('i'); }
inline QChar unitInvoiceLetter() { return QLatin1Char('r'); }
inline QChar materialsDealLetter() { return QLatin1Char('p'); }
inline QChar expenseDealLetter() { return QLatin1Char('q'); }
inline QChar transferLetter() { return QLatin1Char('w'); }
// The member whose party rows carry the letter.
std::optional<DealMember> dealMemberOfLetter(QChar letter);

// Undoes a stored deal of any member and, with `deleteDeal`, deletes it (the
// delete is logged in the deleted-rows log): the one procedure of every
// member, the differences read from its traits (deal_members.h). Materials
// lose their lines whatever the flag (a change writes them again); the
// amounts put on other persons' accounts are taken back.
// The deal is locked first and refused as changed by another user when it is
// gone or no longer `asRead` (storedDealState; empty: not compared).
void reverseDealOf(const PostingContext& ctx, BooksTransaction& tx, DealMember member, const QString& projectName,
                   qint64 key, bool deleteDeal, const QVariantList& asRead = {});

// Undoes a land deal of `uzamin` and, with `deleteDeal`, deletes it (the
// delete is logged in the deleted-rows log).
void reverseLandDeal(const PostingContext& ctx, BooksTransaction& tx, const QString& projectName, qint64 fakcode,
                     bool deleteDeal);

// Undoes a unit invoice of `uvhfak` like a land deal; with `deleteDeal` the
// invoice is deleted and the units it had sold (`FID`) or bought (`KID`) are
// free again.
void reverseUnitInvoice(const PostingContext& ctx, BooksTransaction& tx, const QString& projectName, qint64 fid,
                        bool deleteDeal, const QVariantList& asRead = {});

// The reversal of the deal a hub or statement row names by its letter and
// key, with the delete flag. A letter this edition does not reverse yet
// changes nothing and gives false.
bool reverseDeal(const PostingContext& ctx, BooksTransaction& tx, QChar letter, const QString& projectName, qint64 key,
                 bool deleteDeal, const QVariantList& asRead = {});

// The hub's delete of one deal: the right to change and delete, the question
// "آیا عمل حذف انجام شود؟", then the reversal with the delete flag in one
// transaction (a materials transfer: both rows of its pair). A deal another
// computer changed or deleted after it was read for the question is refused
// with the system's text; an
// error is shown after the rollback under `caption` ("خطایی در روند برنامه
// پیش آمد" and the reason). True when the deal was deleted.
bool deleteProjectDeal(const PostingContext& ctx, QChar letter, qint64 key, const QString& projectName,
                       const QString& caption);

// The person statement's delete of a deal's remainder row runs the same
// reversal with the delete flag (a refusal rolls the row back and is shown).
void registerConstructionStatementDeletes();
