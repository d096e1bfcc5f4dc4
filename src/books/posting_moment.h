#pragma once
// The moment a row of the books carries, as the year's check passed it.
//
// A row of the day book, a person's ledger, a balance's stamp, an expense
// row, an invoice's header and rows, a cheque's or voucher's entry moment is
// written only with a PostingMoment, and a PostingMoment is made only where
// the moment was checked: by a BooksTransaction's check (books/fiscal_year.h),
// which holds the year and refuses a moment outside the active one. So a
// writer cannot check one moment and write another, nor write a moment
// nobody checked: there is no way from a text to a PostingMoment but the
// check, nor from one moment to another (a month's total, dated by its
// invoice's month, asks the check for its own). The kinds of transaction
// that copy stored rows under a stronger hold (the year alone, the database
// alone) keep the rows' stored moments with their own `storedMoment`.
//
// The note of a change of names in the day book (a group, person, goods row,
// bank, project, user or login defined, renamed or deleted) is no posting: it
// holds the year but is not refused by its moment. It carries a NoteMoment,
// which only a BooksTransaction gives (`noteMoment`), and only the note's
// writer takes.

#include <QString>

class BooksTransaction;
class YearAloneTransaction;
class ExclusiveTransaction;
// The tests' own moments for the rows they plant as fixtures: a class the
// tests' support alone defines (tests/support/test_transactions.h), which the
// one-definition check keeps the program from defining again.
class TestMoments;

class PostingMoment {
 public:
  // The date-time as the row stores it ("1403/01/15-10:20:30"; a date alone
  // where the caller checked a date alone).
  const QString& text() const { return text_; }
  // Its date, the first 10 characters, and its time of day after the "-".
  QString date() const { return text_.left(10); }
  QString time() const { return text_.mid(11); }
  bool operator==(const PostingMoment& other) const { return text_ == other.text_; }

 private:
  // How the moment was made: by a BooksTransaction's check of a new
  // posting, or of what a removal takes away; or as stored (the kinds that
  // copy stored rows, the tests' fixtures).
  enum class Made { Insert, Removal, Stored };
  PostingMoment(const QString& text, quint64 chain, Made made) : text_(text), chain_(chain), made_(made) {}
  friend class BooksTransaction;
  friend class YearAloneTransaction;
  friend class ExclusiveTransaction;
  friend class TableWriter;
  friend class TestMoments;

  QString text_;
  // The BooksTransaction (with those inside it) whose check made it; 0 for
  // a stored moment.
  quint64 chain_ = 0;
  Made made_ = Made::Stored;
};

class NoteMoment {
 public:
  // A note written with the postings of a transaction carries their moment.
  explicit NoteMoment(const PostingMoment& checked) : text_(checked.text()) {}
  const QString& text() const { return text_; }

 private:
  explicit NoteMoment(const QString& text) : text_(text) {}
  friend class BooksTransaction;
  friend class YearAloneTransaction;

  QString text_;
};
