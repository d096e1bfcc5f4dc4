#pragma once
// A box where a document's number is typed (an invoice's, a receipt's, a
// construction document's): it lets through only what may become a number
// of the documents' form (books/document_numbers.h), at most as many
// characters as the form has, and a key or a paste it refuses is told at
// once in Persian, saying what may be typed. What the box holds when it is
// left or saved is still the rule's to judge (a 0, an empty box, a number
// past the kind's limit).

#include <QString>
#include <QValidator>
#include <functional>

class QLineEdit;
struct DocumentCounter;

class DocumentNumberValidator : public QValidator {
  Q_OBJECT
 public:
  DocumentNumberValidator(const DocumentCounter& counter, QObject* parent);
  State validate(QString& input, int& pos) const override;

 private:
  const DocumentCounter& counter_;
};

// Makes `edit` a number box of the counter's documents; a refusal is told
// under the caption `caption` gives at that moment.
void makeDocumentNumberBox(QLineEdit* edit, const DocumentCounter& counter, std::function<QString()> caption);
