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

}  // namespace goods
