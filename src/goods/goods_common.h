#pragma once
// Small pieces the goods commands share: the groups that keep no stock (from
// books/stock.h), the journal row of a goods change, reading a typed number, and the error box of
// a failed save.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <exception>
#include <optional>

#include "books/posting_moment.h"
#include "books/stock.h"

struct PostingContext;

// The goods rows (`anbar`): the lists and shared models of goods watch it.
QStringList goodsTables();

// The groups that keep no stock (isNonStockGroup) are in books/stock.h.

// An article's item where the goods of several warehouses are listed: the
// name, "-انبار", a blank and the warehouse ("برنج-انبار انبار مرکزی": a
// warehouse whose name starts with the same word stays apart from it).
QString articleInWarehouse(const QString& name, const QString& warehouse);
// The name and the warehouse of such an item, the blanks after the word
// skipped (an item typed without them reads the same); an item without the
// word is a name alone. A name never holds the word (the goods dialog refuses it).
void splitArticleInWarehouse(const QString& item, QString* name, QString* warehouse);

namespace goods {

// A day-book row of book "انبار", amount 0, no direction, the current user:
// a note at the moment its transaction gave.
void writeJournal(const PostingContext& ctx, const NoteMoment& at, const QString& operation,
                  const QString& description);

// The number typed, "" and "-" counting 0; nothing (after the system's
// message about unreadable digits) when it is no number.
std::optional<double> readNumber(const QString& text, const QString& caption);

// The error box of a write that failed and was rolled back: caption
// "E r r o r", `head` and the translated database message.
void showSaveError(const std::exception& error, const QString& head);

// Texts of numbers as the goods rows store and show them: the shortest
// decimal, never an exponent.
QString numberText(double value);

// A number as the decimal it prints as (numberText): `digits` / 10^`scale`,
// the scale the fewest places that hold it ("12.5": 125 and 1; "-0.3": -3
// and 1; "1250": 1250 and 0).
struct ScaledNumber {
  qint64 digits = 0;
  int scale = 0;
};
// None when its digits do not fit in 18.
std::optional<ScaledNumber> scaledNumber(double value);

// Rounded to `decimals` places on the decimal the number prints as, a half
// away from zero, as the database rounds a decimal column (0.0005 gives
// 0.001 and -0.0005 gives -0.001 at three places, whatever the binary value
// beneath). Values of 15 or more integer digits come back unchanged.
double roundHalfAway(double value, int decimals);

}  // namespace goods
