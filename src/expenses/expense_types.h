#pragma once
// Expense and income types: the `gooroh` rows of kind "هزینه". A type's name
// is stored by value in every expense row (`hazineh.kind`) and inside the
// descriptions of the ledger rows its documents put on persons' accounts
// ("هزینه " + name + "-" + description), so a rename rewrites it there. The
// four built-in types (invoice discounts, bank charges, invoice row discounts,
// marketer commissions) are neither renamed nor deleted. Every change is one
// transaction with its day-book row (book "هزینه").
//
// The commands ask and tell through the message routines, so a window only
// gathers the selection and refills its list afterwards.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;
struct PostingContext;

struct ExpenseType {
  qint64 code = 0;
  QString name;
  bool operator==(const ExpenseType&) const = default;
};

// Longest type name (the column's width).
constexpr int kExpenseTypeLength = 60;

// The types, by name.
QList<ExpenseType> listExpenseTypes(Database& db);
QStringList expenseTypeNames(Database& db);
// The name of the type with this code, when there is one.
std::optional<QString> expenseTypeName(Database& db, qint64 code);
bool expenseTypeExists(Database& db, const QString& name);

// What the entry's type field holds when it is left: nothing, a type (a text
// of digits is a type's code, any other text its name), or a code or name no
// type has, with the message to show; a missing name offers its creation.
struct ExpenseTypeLookup {
  enum class Result { Empty, Found, Missing };
  Result result = Result::Empty;
  QString name;  // Found: the type's name
  QString message;  // Missing: what to tell
  bool offerCreate = false;  // Missing by name: ask whether to create it
};
ExpenseTypeLookup lookUpExpenseType(Database& db, const QString& typed);

// The built-in names, matched code point for code point (a name that differs
// only in its Yeh or Kaf is an ordinary type).
bool isBuiltInExpenseType(const QString& name);
// A type some live or archived expense row carries.
bool expenseTypeUsed(Database& db, const QString& name);

// "تعريف هزينه/درآمد": asks the name and creates the type; an existing name
// is refused with nothing written. Gives the name created.
std::optional<QString> newExpenseType(const PostingContext& ctx);
// Creates the type of this name (cut to the column's length) as the command
// does, without asking it: the entry window's type box, whose question
// "…وجود ندارد، آیا ایجاد شود؟" was answered yes. Gives the name created.
std::optional<QString> createExpenseType(const PostingContext& ctx, const QString& typed);

// "تغيير رديف انتخاب شده": needs the change-and-delete right and exactly one
// selected type, not a built-in one; asks the new name and renames the type
// in `gooroh`, in the live expense rows and in the on-account ledger texts of
// kind "z" that read "هزینه " + old name + "-". Gives whether it renamed.
bool renameExpenseType(const PostingContext& ctx, const QList<ExpenseType>& selected);

// "حذف رديف(هاي) انتخاب شده": needs the right; asks once, then deletes each
// selected type in a transaction of its own; a built-in or used type is
// refused with its message and the others go on. Gives the number deleted.
int deleteExpenseTypes(const PostingContext& ctx, const QList<ExpenseType>& selected);
