#pragma once
// The tests' own ways past the program's kinds of transaction and moments,
// for what they plant beside the program's writes: fixture rows at the
// moments a case needs (a closed year's, a moment of the past), and another
// computer holding a table while a test waits on it.

#include <functional>

#include "books/fiscal_year.h"
#include "books/posting_moment.h"
#include "foundation/db/database.h"

// A transaction of the tests' own: it holds no year and checks no moment;
// the writers of the books it calls write through its writer, which judges
// their values and takes the fixtures' moments as they are.
class TestTransaction : public Transaction {
 public:
  explicit TestTransaction(Database& db)
      : Transaction(db, TransactionKindKey()), writer_(TableWriter::Key(), *this, TableWriter::Kind::Test) {}
  TableWriter& writer() { return writer_; }

 private:
  TableWriter writer_;
};

// The tests' way past the books' writer, for the fixture rows they plant and
// for another program writing the tables (Database refuses any other write
// of the books): `db.exec(planted, "INSERT ...")`.
class TestWrites {
 public:
  static const WriteDoorKey& key() {
    static const WriteDoorKey k;
    return k;
  }
};
inline const WriteDoorKey& planted = TestWrites::key();

// A moment as the text says, for a fixture row.
class TestMoments {
 public:
  static PostingMoment make(const QString& text) { return PostingMoment(text, 0, PostingMoment::Made::Stored); }
};
inline PostingMoment testMoment(const QString& text) { return TestMoments::make(text); }

// The key of the tests' own transactions that hold the database alone
// (books/fiscal_year.h): the program's header names it as a friend and leaves
// it to the tests' support, which the one-definition check reads with the
// sources.
class TestExclusiveKey {
 public:
  static ExclusiveKey make() { return ExclusiveKey(); }
};

// Runs `work` with the database held alone, in the transaction the work that
// holds it so opens (an archive's rows keep the moments it gives them), and
// commits after it. Raises AppError when another session holds the database.
void whileHeldAlone(Database& db, const std::function<void(ExclusiveTransaction& tx)>& work);

// Runs a statement that begins, ends or marks a transaction behind the
// guards' back (Database refuses such statements from the program), as a
// connection left in a transaction by a fault, or another program holding
// the file or a table, would. Raises std::runtime_error when it fails.
void execBehindTheGuards(Database& db, const QString& sql);
