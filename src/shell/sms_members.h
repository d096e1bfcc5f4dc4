#pragma once
// The SMS lists (`slist`) and their members (`smembers`): the lists' store
// with the required name and the delete of a list with its members, the
// member check (dates, mobile numbers by the prefixes, numbers another member
// holds) and the members' table model the member windows edit, which writes
// only through the check and the store.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class Database;

struct SmsList {
  qint64 aKey = 0;  // 0 for a new list
  QString theName;
  QString descr;
};

// Every list, by name.
QList<SmsList> loadSmsLists(Database& db);
// Inserts (aKey 0) or changes the list; the digits made Latin. An empty name
// is refused with the message: nothing then.
std::optional<qint64> saveSmsList(Database& db, SmsList list);
// Asks twice (No by default); Yes twice deletes the list and its members in
// one transaction.
bool deleteSmsList(Database& db, qint64 key, const QString& name);

struct SmsMember {
  qint64 aKey = 0;  // 0 for a new member
  QVariant userKey;
  QVariant listKey;  // null: in no list
  QString memName;
  QVariant sex;  // true man, false woman, null
  QString memMobiles;
  QVariant birthdate;  // null or a date text
  QString emails;
  QString maryStatus;
  QVariant maryDate;
  QString favorits;
  QString descr;
  QString groupClass;
  QString listName;  // shown only
};

// The check before a member is saved: an empty date (or the empty mask)
// becomes null, any other must be a date; every digit run that starts with a
// prefix (or "0" and a prefix) must be ten digits (eleven with the "0"); a
// number another member holds is asked about. False after the message or a
// No; `member` keeps the dates as they will be stored.
bool checkSmsMember(Database& db, SmsMember& member, const QStringList& prefixes);
// Writes a checked member: a new one gets its key.
void writeSmsMember(Database& db, SmsMember& member);
// Asks (No by default) and deletes.
bool deleteSmsMember(Database& db, qint64 key);
QList<SmsMember> loadSmsMembers(Database& db, std::optional<qint64> listKey);

// The list a new member goes to; -1 none (the shared data module's
// `defListkey`).
int defaultSmsListKey();
void setDefaultSmsListKey(int key);

// The member grid's columns, in order.
enum SmsMemberColumn : int {
  kSmRow = 0,
  kSmKey,
  kSmUserKey,
  kSmName,
  kSmMobiles,
  kSmListName,
  kSmListKey,
  kSmBirthdate,
  kSmSex,
  kSmMaryStatus,
  kSmMaryDate,
  kSmEmails,
  kSmFavorits,
  kSmDescr,
  kSmGroup,
  kSmColumns,
};
QStringList smsMemberColumnTitles();

// The members of one list or of every list, by name (or by a chosen column),
// edited in place: a change of a row is kept until the row is posted (moving
// to another row, or post()); the post runs the check and writes the row.
class SmsMembersModel : public QAbstractTableModel {
 public:
  SmsMembersModel(Database& db, QObject* parent = nullptr);

  // The prefixes of the mobile check (the SMS window's list).
  void setPrefixes(const QStringList& prefixes) { prefixes_ = prefixes; }
  // Or where to read them at each post.
  void setPrefixSource(std::function<QStringList()> source) { prefixSource_ = std::move(source); }
  // Reads the rows again, of one list or all; a row in edit is dropped.
  void load(std::optional<qint64> listKey);
  void reload() { load(listKey_); }
  std::optional<qint64> listKey() const { return listKey_; }
  void sortByColumn(int column);

  const SmsMember& member(int row) const { return rows_.at(row); }
  int rowOfKey(qint64 key) const;
  // The text of a cell as the grid shows it.
  QString cellText(int row, int column) const;

  bool isEditing() const { return editRow_ >= 0; }
  int editRow() const { return editRow_; }
  // A new row at the end, in the default list; the row in edit is posted
  // first (-1 when that was refused).
  int insertMember();
  // Checks and writes the row in edit; false (the row still in edit) when refused.
  bool post();
  void cancel();
  // Asks and deletes the row's member.
  bool removeMember(int row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QString orderBy() const;

  Database& db_;
  QStringList prefixes_;
  std::function<QStringList()> prefixSource_;
  std::optional<qint64> listKey_;
  int orderColumn_ = kSmName;
  QList<SmsMember> rows_;
  int editRow_ = -1;
  bool inserting_ = false;
  SmsMember original_;
};
