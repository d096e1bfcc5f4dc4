/*
 * Caps the typing length of line edits and combo boxes at the size the schema gives for a text
 * column.
 */
#include "books/ui/column_limits.h"

#include <QComboBox>
#include <QLineEdit>
#include <stdexcept>

#include "books/schema/schema.h"
#include "foundation/ui/length_limit.h"

namespace {

int columnLimit(const QString& table, const QString& column, int atMost) {
  const int size = textColumnSize(table, column);
  if (size <= 0)
    throw std::logic_error(QStringLiteral("no text column %1.%2 of a fixed size").arg(table, column).toStdString());
  // atMost can only tighten: for a size of 50, 20 gives 20, 80 gives 50 and 0 gives 50.
  return atMost > 0 ? std::min(size, atMost) : size;
}

}  // namespace

void limitToColumn(QLineEdit* edit, const QString& table, const QString& column, int atMost) {
  limitLength(edit, columnLimit(table, column, atMost));
}

void limitToColumn(QComboBox* box, const QString& table, const QString& column, int atMost) {
  limitLength(box, columnLimit(table, column, atMost));
}
