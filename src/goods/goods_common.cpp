#include "goods/goods_common.h"

#include "books/postings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "goods/goods_texts.h"

QStringList goodsTables() { return {QStringLiteral("anbar")}; }

QString articleInWarehouse(const QString& name, const QString& warehouse) {
  return name + gtext::warehouseTag() + QLatin1Char(' ') + warehouse;
}

void splitArticleInWarehouse(const QString& item, QString* name, QString* warehouse) {
  const int at = item.indexOf(gtext::warehouseTag());
  if (at < 0) {
    *name = item;
    warehouse->clear();
    return;
  }
  *name = item.left(at);
  *warehouse = item.mid(at + gtext::warehouseTag().size()).trimmed();
}

namespace goods {

void writeJournal(const PostingContext& ctx, const NoteMoment& at, const QString& operation,
                  const QString& description) {
  insertNoteRow(ctx.db, at, words::bookGoods(), operation, description, ctx.user);
}

std::optional<double> readNumber(const QString& text, const QString& caption) {
  try {
    return toFloat(text.trimmed());
  } catch (const ConversionError&) {
    fail(caption, digitConversionErrorText());
    return std::nullopt;
  }
}

void showSaveError(const std::exception& error, const QString& head) {
  // The head ends its own line; the database's text follows on the next.
  const bool lineEnded = head.endsWith(QLatin1Char('\r')) || head.endsWith(QLatin1Char('\n'));
  failWith(gtext::errorCaption(), head + (lineEnded ? QString() : QStringLiteral("\r")), error);
}

QString numberText(double value) { return shortestDecimal(value); }

}  // namespace goods
