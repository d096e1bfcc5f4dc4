#include "goods/goods_common.h"

#include "foundation/database.h"
#include "foundation/digits.h"
#include "foundation/messages.h"
#include "foundation/postings.h"
#include "foundation/stored_words.h"
#include "foundation/values.h"
#include "goods/goods_texts.h"

namespace goods {

void writeJournal(const PostingContext& ctx, const QString& operation, const QString& description) {
  insertNoteRow(ctx.db, words::bookGoods(), ctx.nowDateTime(), operation, description, ctx.user);
}

std::optional<double> readNumber(const QString& text, const QString& caption) {
  try {
    return toFloat(text.trimmed());
  } catch (const ConversionError&) {
    showMsgBox(QLatin1Char('e'), caption, digitConversionErrorText());
    return std::nullopt;
  }
}

void showSaveError(const std::exception& error, const QString& head) {
  QString text;
  if (const auto* db = dynamic_cast<const DbError*>(&error))
    text = adoErrorText(*db);
  else if (const auto* app = dynamic_cast<const AppError*>(&error))
    text = app->text();
  else
    text = QString::fromUtf8(error.what());
  showMsgBox(QLatin1Char('e'), gtext::errorCaption(), head + text);
}

QString numberText(double value) { return shortestDecimal(value); }

}  // namespace goods
