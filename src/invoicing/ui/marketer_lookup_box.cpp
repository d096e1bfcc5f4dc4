#include "invoicing/ui/marketer_lookup_box.h"

#include <QCompleter>
#include <QLineEdit>

MarketerLookupBox::MarketerLookupBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(20);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(22);
  // The rest of the first name that begins with what was typed, in the box
  // itself: a list popping up would take the Enter that moves on.
  completer()->setCompletionMode(QCompleter::InlineCompletion);
}

void MarketerLookupBox::setRows(const QList<CodeNameRow>& rows) {
  const qint64 kept = code();
  clear();
  for (const CodeNameRow& r : rows) addItem(r.name, r.code);
  setCode(kept);
}

qint64 MarketerLookupBox::code() const {
  const int i = currentIndex();
  if (i < 0 || itemText(i) != currentText()) {
    const int found = findText(currentText(), Qt::MatchExactly);
    return found < 0 || currentText().isEmpty() ? -1 : itemData(found).toLongLong();
  }
  return itemData(i).toLongLong();
}

QString MarketerLookupBox::name() const { return code() == -1 ? QString() : currentText(); }

void MarketerLookupBox::setCode(qint64 code) {
  const int i = code == -1 ? -1 : findData(code);
  setCurrentIndex(i);
  if (i < 0) setEditText(QString());
}
