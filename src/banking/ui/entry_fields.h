#pragma once
// What the cheque and transfer dialogs share of their fields: the read-only
// entry date-time, the amount edit, the trimming of typed text, the walk of
// Enter and Shift+Enter along the fields, and the definition of a missing own
// bank account.

#include <QList>
#include <QString>

#include "books/postings.h"

class AmountEdit;
class QLineEdit;
class QWidget;

// The entry date-time: read-only, wide enough for a date with its time.
QLineEdit* entryDateEdit(QWidget* parent);
// An amount of at most 15 digits, decimals as the settings allow.
AmountEdit* amountEdit(QWidget* parent);
// Leading blanks go while typing and trailing ones on leaving; with
// `refuseAmpersand` the "&" key types nothing (it separates numbers in the
// register's filter).
void trimWhileTyping(QLineEdit* edit, bool refuseAmpersand);
// The field after (or with `back` before) `from` among `chain`; null at an end.
QWidget* nextInChain(const QList<QWidget*>& chain, QWidget* from, bool back);
