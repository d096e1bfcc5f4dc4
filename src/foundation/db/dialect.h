#pragma once
// The one place where the two database engines differ: column types, rounding,
// text functions, explicit key inserts and how a write transaction starts.

#include <QByteArray>
#include <QString>
#include <QVariant>

enum class Engine { SQLite, PostgreSQL };

QString engineName(Engine engine);

// Column type words of the schema.
enum class ColType {
  AutoNumber,  // integer key filled by the database
  Integer,
  SmallInt,
  BigInt,
  Decimal,  // decimal(precision, scale)
  Money,
  Float,
  Text,  // text(size); size 0 means 255
  FixedText,  // char(size)
  Memo,
  Bit,
  Guid,
};

class Dialect {
 public:
  explicit Dialect(Engine engine) : engine_(engine) {}
  Engine engine() const { return engine_; }
  bool isSQLite() const { return engine_ == Engine::SQLite; }
  bool isPostgres() const { return engine_ == Engine::PostgreSQL; }

  // The column type in DDL. An autonumber that is the table's key carries the
  // key clause itself; `primaryKey` false gives a plain auto-filled column.
  QString columnType(ColType type, int size = 0, int precision = 0, int scale = 0,
                     bool primaryKey = true) const;

  // Rounds a stored quantity or amount expression to `decimals` places.
  QString round(const QString& expr, int decimals = 3) const;
  // The whole part of a number expression, towards zero, as a whole number
  // (exact for every number below 2^63 in size, a floating one too).
  QString wholePart(const QString& expr) const;
  // The first `n` characters of a text expression.
  QString left(const QString& expr, int n) const;
  // Text concatenation of two expressions.
  QString concat(const QString& a, const QString& b) const;
  // Expression casting a number expression to text.
  QString toText(const QString& expr) const;
  // A text expression to be read exactly as it is stored: the server's
  // driver drops a byte order mark (U+FEFF) that begins a text it reads, so
  // there the text is read as its UTF-8 bytes, which textAsStored turns
  // back into the text; SQLite's driver reads every character.
  QString storedText(const QString& expr) const;
  QVariant textAsStored(const QVariant& value) const;
  // A text expression as its UTF-8 bytes, to be compared exactly with a text
  // given as storedBytes(text): SQLite drops a byte order mark that begins a
  // text as it is bound, never from bytes.
  QString textBytes(const QString& expr) const;

  // The clause a select of rows about to change ends with, inside the write
  // transaction: the rows stay locked until it ends, so two writers read
  // one after the other. SQLite needs none (its write transaction holds the
  // whole file from its start).
  QString forUpdate() const { return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString(); }

  // Statement that opens a write transaction. SQLite takes the write lock at
  // once, so two writers wait for each other instead of failing half-way.
  QString beginTransaction() const;

  // After an insert that wrote its own key into an autonumber column: moves the
  // key generator past it so that keys are never reused. Empty when nothing
  // is needed.
  QString afterExplicitKey(const QString& table, const QString& column) const;

  // The LIKE operator with its escape clause; pair it with likePattern().
  QString like() const { return QStringLiteral("LIKE ? ESCAPE '\\'"); }

 private:
  Engine engine_;
};

// The bytes Dialect::textBytes gives for a text stored as `text`.
inline QByteArray storedBytes(const QString& text) { return text.toUtf8(); }

// Escapes %, _ and the escape character itself so that a user's text matches
// itself inside a LIKE pattern; `prefix` and `suffix` are added unescaped.
QString likePattern(const QString& text, bool anyPrefix = true, bool anySuffix = true);
// A pattern the user writes himself, for the same LIKE: "%" and "_" stay his
// wildcards, every other character (a backslash too) matches itself.
QString userPattern(const QString& pattern);
// `expr` [NOT] LIKE one bound pattern (userPattern or likePattern), with the
// escape clause of like(), the letter case of Latin letters not counting on
// either engine: SQLite's LIKE ignores it and PostgreSQL's does not, so both
// sides are compared in lower case (ASCII letters on both, as PostgreSQL's
// databases are made with the C character type).
QString likeIgnoringCase(const QString& expr, bool negate = false);
