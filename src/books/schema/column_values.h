#pragma once
// Whether a value is one a column of the program's tables can hold: what the
// column's type holds on the server, within what the program writes there on
// either engine (a whole number within its range, a decimal within its
// digits, a floating number below kLargestFloat, a text in UTF-8 within its
// width and without NUL, a date, moment or time in the forms the program
// writes in its column, a GUID). The books' writer judges every value it
// writes here too (books/books_writer.h). Every road that brings values from outside into the books (each
// restore: the whole file, the server's dump, the container) judges each
// value here, and nowhere else, so that the roads take and refuse the same
// values; a writer that must not store what they would refuse can ask it too.
//
// A value comes either as SQLite keeps it in the program's column (its
// storage class, after the column's affinity), or written as text, as a
// container or a dump writes it (a number in digits, NaN and Infinity in the
// words the server or Qt writes them, a text as it stands).

#include <QByteArrayView>
#include <QtGlobal>

#include "books/schema/schema.h"

// The bounds of a column are columnBounds (books/schema/schema.h), those the
// saves write within.

// Why a value is refused.
enum class ColumnValueFault {
  None,
  Missing,  // no value where the column needs one
  Binary,  // binary data, neither a text nor a number
  NotUtf8,  // a text whose bytes are no UTF-8
  Nul,  // a NUL character in a text
  TooLong,  // a text wider than the column
  NotNumber,  // no number (NaN included) where a number belongs
  NotWhole,  // a fraction where a whole number belongs
  OutOfRange,  // a number beyond the column's range or digits (an infinity included)
  NotIdentity,  // no GUID where a GUID belongs
  NotDate,  // a text in none of the forms of its date, moment or time column, or no real day or time
};

// The one rule of a number for its column, however it came (a value a save
// computed, a real SQLite keeps, a floating number written as text): NaN is
// no number; an infinity, a whole number past its range, a decimal past its
// digits once rounded to its places (as the server stores it), a floating
// number of kLargestFloat or more are beyond the column; a fraction where a
// whole number belongs (a whole-number column, or one of whole numbers
// alone: a document's number) is none. A text or identity column takes no
// number of the program's: None.
ColumnValueFault numberFault(const ColumnBounds& bounds, double value);

// Whether a text is in one of the date forms (books/schema/schema.h,
// DateForm): each date a real day of the Solar Hijri calendar, each time a
// real time of day.
bool inDateForm(DateForms forms, QByteArrayView text);

// A value as SQLite keeps it.
struct StoredValue {
  enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
  qint64 integer = 0;
  double real = 0;
  QByteArrayView bytes;  // Text: the stored bytes
};

ColumnValueFault storedValueFault(const ColumnBounds& bounds, const StoredValue& value);

// A value written as text; `text` null for NULL. A whole number's value is
// given in `whole` when the value passes (a number written "7.0" is 7).
ColumnValueFault writtenValueFault(const ColumnBounds& bounds, const QByteArrayView* text, qint64* whole = nullptr);

// The characters of UTF-8 bytes, or -1 when they are no UTF-8 (as the server
// reads it: no overlong form, no surrogate, nothing past U+10FFFF); `nul`
// tells whether a NUL is among them.
qsizetype utf8Characters(QByteArrayView bytes, bool* nul = nullptr);
