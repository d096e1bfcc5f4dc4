#pragma once
// Amounts written out in Persian words, for printed invoices and receipts.

#include <QString>

// The words of the integer part of an amount text (separators, Persian digits,
// a sign and a fraction may appear); "" for zero, an empty text or no number.
// Up to twelve digits the words are built group by group with the scale words
// thousand, million and milliard; longer amounts count their milliards the
// same way ("یک هزار میلیارد").
QString amountInWords(const QString& amountText);
