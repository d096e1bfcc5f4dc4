#pragma once
// MarketerLookupBox — a box that looks up a row by its name: the names in
// their order, each with its code; typing completes the first name that
// begins with the text.
// The marketers, the goods and the goods groups of the marketer windows.

#include <QComboBox>

#include "invoicing/marketer_percents.h"

class MarketerLookupBox : public QComboBox {
 public:
  explicit MarketerLookupBox(QWidget* parent = nullptr);

  // The rows offered; the code chosen stays chosen when it is among them.
  void setRows(const QList<CodeNameRow>& rows);
  // The code of the name shown, -1 when the text names no row.
  qint64 code() const;
  QString name() const;
  // Shows the row of `code` (-1: empty).
  void setCode(qint64 code);
};
