/*
 * Records goods moved between stock and the consumables register, and does the unit and price
 * arithmetic for it. moveConsumables() first reads the price and the article, then asks about
 * negative stock, and only then opens the transaction that writes the register row, the journal
 * row and the stock. The register keeps the quantity in the chosen unit, while stock and journal
 * count in main units. Other views are told of the change after the commit.
 */
#include "photo/consumables.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/postings.h"
#include "books/schema/schema.h"
#include "books/stock.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "photo/consumable_texts.h"
#include "books/session_texts.h"

namespace {

struct ConsumableArticle {
  QString kala;
  QString gooroh;
  double tedad = 0;
};

// Gives false and leaves `out` untouched when no article has this code.
bool readConsumableArticle(Database& db, qint64 cod, ConsumableArticle* out) {
  QSqlQuery q = db.query(QStringLiteral("SELECT kala, gooroh, tedad FROM anbar WHERE cod = ?"), {cod});
  if (!q.next()) return false;
  *out = {q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()};
  return true;
}

void showConsumableFailure(const std::exception& e) {
  // The pointer cast gives null for other exceptions, which then take the general text. A busy
  // database is told as another user's edit, with a request to try again.
  const auto* db = dynamic_cast<const DbError*>(&e);
  if (db && db->kind() == DbError::Kind::Busy)
    showDlg(0, sessiontext::programCaption(), consumetext::lockedRetry(), MB_RETRY);
  else
    showDlg(0, sessiontext::programCaption(), failureText(consumetext::failed(), e));
}

// The register row, the journal row and the stock.
void announceConsumableMove() { ChangeNotifier::announce({{QStringLiteral("amasraf"), QStringLiteral("sandoogh"), QStringLiteral("anbar")}, true}); }

}  // namespace

ConsumableUnits consumableUnits(Database& db, qint64 cod) {
  QSqlQuery q = db.query(QStringLiteral("SELECT vahed1, vahed2, joz FROM anbar WHERE cod = ?"), {cod});
  if (!q.next()) throw AppError(consumetext::articleMissing());
  ConsumableUnits u{q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()};
  // An empty, zero or negative `joz` becomes 1, so a price can be divided by the factor.
  if (u.factor <= 0) u.factor = 1;
  return u;
}

double consumablePriceInUnit(double shown, double factor, bool toSecond, bool decimalsAllowed) {
  // With factor 12, a price of 500 for one main unit shows as 6000 for the second unit, and 6000
  // goes back to 500.
  const double price = toSecond ? shown * factor : shown / factor;
  return decimalsAllowed ? price : roundTo(price, 0);
}

// The opening words alone tell the direction; no sign is added to the count of a return.
QString consumableJournalText(ConsumableDirection direction, double mainUnits, const QString& kala) {
  return (direction == ConsumableDirection::Take ? consumetext::takeJournal() : consumetext::returnJournal()) +
         shortestDecimal(mainUnits) + consumetext::mainUnitWords() + kala;
}

bool moveConsumables(const PostingContext& ctx, const ConsumableMove& move) {
  const bool take = move.direction == ConsumableDirection::Take;
  // 2 of a unit with factor 12 are 24 main units. The stock check, the journal and the stock
  // change use 24; the register row keeps 2 and 12.
  const double mainUnits = move.quantity * move.factor;
  double price = 0;
  ConsumableArticle article;
  try {
    price = toFloat(move.price);
    if (!readConsumableArticle(ctx.db, move.cod, &article)) throw AppError(consumetext::articleMissing());
  } catch (const ConversionError&) {
    // A price that cannot be read gets the digit message, apart from the general failures below.
    fail(sessiontext::programCaption(), digitConversionErrorText());
    return false;
  } catch (const std::exception& e) {
    showConsumableFailure(e);
    return false;
  }
  // Goods of a non-stock group get their register and journal rows, but no question and no stock
  // change.
  const bool keepsStock = !isNonStockGroup(article.gooroh);
  // Asked before the transaction, so that no question holds the database.
  if (take && keepsStock && article.tedad - mainUnits < 0 &&
      !confirm(sessiontext::programCaption(), consumetext::negativeStockQuestion() + article.kala +
                                                    consumetext::codeWord() + QString::number(move.cod)))
    return false;

  bool stored = false;
  try {
    const QString now = ctx.nowDateTime();
    // Holding the year: the move is dated, and noted on this moment; neither
    // may lie in a closed year.
    BooksTransaction t(ctx.db);
    // The day comes from the dialog and the time from the clock: mid(11) drops the date and its
    // separator, so "1403/05/12-10:30:00" leaves "10:30:00".
    const PostingMoment dated = t.check(move.date + QLatin1Char('-') + now.mid(11));
    const PostingMoment noted = t.check(now);
    const QString sharh = cutToColumn(QStringLiteral("AMasraf"), QStringLiteral("sharh"), move.description);
    // The sign carries the direction: a return of 2 is stored as -2. The final 0 is the FID that
    // marks a direct entry, the only kind deleteConsumableRow() removes.
    t.writer().insert(QStringLiteral("AMasraf"), QStringLiteral("Tarikh,Saat,KalaID,tedad,Vahed,joz,ghymat,sharh,FID"),
                      {momentValue(dated), momentValue(dated), move.cod, take ? move.quantity : -move.quantity, move.unit,
                       move.factor, price, sharh, 0},
                      article.kala);
    insertNoteRow(ctx.db, NoteMoment(noted), words::bookGoods(), words::opAdd(),
                  consumableJournalText(move.direction, mainUnits, article.kala), ctx.user);
    // Any count but 1 means the article's row was not there to change; the throw leaves the
    // transaction uncommitted, so the rows above are not kept.
    if (keepsStock && moveStockOf(ctx.db, move.cod, take ? -mainUnits : mainUnits, article.kala) != 1)
      throw AppError(consumetext::articleMissing());
    t.commit();
    stored = true;
  } catch (const std::exception& e) {
    // The transaction object belongs to the try block and is already gone here, so the message
    // does not hold the database.
    showConsumableFailure(e);
  }
  if (stored) {
    announceConsumableMove();
    showDlg(1, sessiontext::programCaption(), consumetext::done());
  }
  return stored;
}
