/*
 * Guards the entry of opening cheques and prepares the capital account they are posted on, turning
 * a failed preparation into a shown message and a false result.
 */
#include "banking/opening_cheques.h"

#include "books/action_rules.h"
#include "books/fiscal_year.h"
#include "books/opening_balances.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"

bool openingChequesAllowed(Database& db) {
  // The second rule runs only when the first has passed, so a user who fails both sees one
  // refusal.
  return administratorRule({.text = openingtext::administratorOnly()}) &&
         firstYearRule(db, {.text = openingtext::firstYearOnly(), .kind = QLatin1Char('w')});
}

StatementBook openingChequesBook() {
  StatementBook book;
  book.person = words::personCapital();
  book.ledgerTable = words::ledgerCapital();
  book.bookWord = words::bookCapital();
  return book;
}

bool ensureOpeningChequesCapital(const PostingContext& ctx) {
  try {
    BooksTransaction tx(ctx.db);
    // check() runs first, so the capital person is made with the moment the transaction has
    // checked.
    ensureCapitalPerson(ctx, tx.check(ctx.nowDateTime()));
    tx.commit();
  } catch (const std::exception& e) {
    failWith(QString(), openingtext::capitalFailed(), e, {.fontSize = 10});
    return false;
  }
  return true;
}
