#pragma once
// Settings shared by every computer of an installation: the key/value table
// `Pref_Mng` of the main database. Every read runs a query; nothing is cached.
// Booleans are stored as "-1" and "0", integers as decimal text.

#include <QString>
#include <functional>

class Database;

// Conversions of stored setting texts, shared by the table stores. A Boolean
// is a number (true when not 0) or the word "True"/"False" in any case; any
// other text raises AppError, as does an integer text that is not one.
bool settingTextToBool(const QString& text);
int settingTextToInt(const QString& text);
QString settingBoolText(bool value);  // "-1" or "0"

class PrefMngStore {
 public:
  explicit PrefMngStore(Database& db);

  // The main connection the process-wide instance works on. The main window
  // sets it once the main database is open; nullptr forgets the instance.
  static void setMainConnection(Database* db);
  // The process-wide instance, made on first use. Throws AppError when no
  // main connection has been set.
  static PrefMngStore& getInstance();
  // Frees the instance; the next getInstance() makes a new one.
  static void freeMemories();

  // The key's value, or `def` when the key has no row. Query failures and
  // conversion errors reach the caller as exceptions.
  QString readString(const QString& key, const QString& def) const;
  bool readBoolean(const QString& key, bool def) const;
  int readInt(const QString& key, int def) const;

  // Stores a value, adding the key's row when it has none. Two computers
  // adding the same new key at once: the second gets the unique-key DbError.
  void writeString(const QString& key, const QString& value);
  // What writes a value into the table (its row changed, or added when it
  // has none): the main database's own writer, which the books set when
  // their tables are linked in (books/schema/schema_tables.cpp).
  using Writer = std::function<void(Database& db, const QString& key, const QString& value)>;
  static void setWriter(Writer writer);
  void writeBoolean(const QString& key, bool value);
  void writeInt(const QString& key, int value);

 private:
  Database& db_;
};
