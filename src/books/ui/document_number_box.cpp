#include "books/ui/document_number_box.h"

#include <QLineEdit>

#include "books/document_numbers.h"
#include "foundation/messages.h"
#include "foundation/ui/length_limit.h"

DocumentNumberValidator::DocumentNumberValidator(const DocumentCounter& counter, QObject* parent)
    : QValidator(parent), counter_(counter) {}

QValidator::State DocumentNumberValidator::validate(QString& input, int&) const {
  if (!mayBecomeDocumentNumber(counter_, input)) return Invalid;
  // An empty box or a 0 may still become a number as typing goes on.
  return typedDocumentNumber(counter_, input) ? Acceptable : Intermediate;
}

void makeDocumentNumberBox(QLineEdit* edit, const DocumentCounter& counter, std::function<QString()> caption) {
  edit->setValidator(new DocumentNumberValidator(counter, edit));
  limitLength(edit, typedNumberCharacters(counter));
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, &counter, caption = std::move(caption)] {
    // Refused while its box is read-only or hidden, a key reaches nobody.
    if (edit->isReadOnly() || !edit->isVisible()) return;
    warn(caption(), documentNumberForm(counter));
  });
}
