/*
 * Stores SMS lists and their members in the SList and SMembers tables, and feeds the members to a
 * grid through a table model that holds one open row edit at a time. Loading turns query rows into
 * SmsMember values kept in rows_. An edit changes the value there and marks it with editRow_; post
 * then checks it, writes it and closes the edit, while cancel puts back original_ or takes away a
 * row not yet stored. The check has to come before the write, because it also brings the date
 * fields into the form that is stored.
 */
#include "shell/sms_members.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/schema/schema.h"
#include "foundation/db/database.h"
#include "foundation/db/dialect.h"
#include "foundation/messages.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "shell/shared_data.h"
#include "shell/sms_texts.h"

using namespace smstext;

namespace {

// Read when there is no SharedData instance; -1 means that no default list is set.
int gSmsDefaultListKey = -1;

// An empty text counts as null too, so a date column holding "" and one holding NULL look the same
// to the rest of the code.
QVariant textOrNull(const QVariant& v) {
  if (v.isNull()) return QVariant();
  const QString t = v.toString();
  return t.isEmpty() ? QVariant() : QVariant(t);
}

// A date field that holds no digits is the empty mask.
bool isEmptyDateText(const QString& text) {
  // Slashes, underscores and blanks are the mask's own characters, so "____/__/__" and "" are
  // empty. Any other character, a letter included, makes the text non-empty and sends it on to the
  // date check.
  for (QChar c : text)
    if (c != QLatin1Char('/') && c != QLatin1Char('_') && !c.isSpace()) return false;
  return true;
}

// Checks a date and rewrites it in place: null stays null, an empty mask becomes null, and a valid
// date is kept trimmed with Latin digits. On false the field is left as it was typed.
bool checkMemberDate(QVariant& field) {
  if (field.isNull()) return true;
  const QString text = latinDigits(field.toString().trimmed());
  if (isEmptyDateText(text)) {
    field = QVariant();
    return true;
  }
  if (!isValidShamsiDate(text, 0)) return false;
  field = text;
  return true;
}

// The columns a member's row is written with, in the order of memberValues.
const char* const kMemberWritten =
    "userKey,listKey,memName,sex,memMobiles,birthdate,emails,maryStatus,maryDate,favorits,descr,groupClass";

// The values stand in the order of kMemberWritten, twelve in both. A column added to or moved in
// one must be changed in the other, or texts land in the wrong columns. The list's name is left
// out because it belongs to SList.
QVariantList memberValues(const SmsMember& m) {
  auto cut = [](const char* column, const QString& text) {
    return QVariant(cutToColumn(QStringLiteral("SMembers"), QString::fromLatin1(column), text));
  };
  // Stays null when the sex is not given, so that "unknown" is stored apart from 0.
  QVariant sex;
  if (!m.sex.isNull()) sex = m.sex.toBool() ? 1 : 0;
  return {m.userKey.isNull() ? QVariant() : QVariant(m.userKey.toLongLong()),
          m.listKey.isNull() ? QVariant() : QVariant(m.listKey.toLongLong()),
          cut("memName", m.memName),
          sex,
          cut("memMobiles", m.memMobiles),
          m.birthdate,
          cut("emails", m.emails),
          cut("maryStatus", m.maryStatus),
          m.maryDate,
          cut("favorits", m.favorits),
          cut("descr", m.descr),
          cut("groupClass", m.groupClass)};
}

}  // namespace

int defaultSmsListKey() {
  if (SharedData* kdm = SharedData::instance()) return kdm->defListkey;
  return gSmsDefaultListKey;
}

// Sets both places, so the key is still found by defaultSmsListKey if there is no SharedData
// instance later.
void setDefaultSmsListKey(int key) {
  if (SharedData* kdm = SharedData::instance()) kdm->defListkey = key;
  gSmsDefaultListKey = key;
}

// ---------------------------------------------------------------- lists

QList<SmsList> loadSmsLists(Database& db) {
  QList<SmsList> out;
  QSqlQuery q = db.query(QStringLiteral("SELECT aKey, theName, descr FROM SList ORDER BY theName, aKey"));
  while (q.next()) out << SmsList{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()};
  return out;
}

// Inserts when aKey is 0 or less, otherwise updates that row, and returns the list's key. Returns
// nullopt, after a message, when the name is blank. The list is taken by value, so the caller's
// copy keeps its original digits.
std::optional<qint64> saveSmsList(Database& db, SmsList list) {
  list.theName = latinDigits(list.theName);
  list.descr = latinDigits(list.descr);
  // Trimming serves this test alone; list.theName itself keeps the blanks around it.
  if (list.theName.trimmed().isEmpty()) {
    fail(QString(), enterListName());
    return std::nullopt;
  }
  const QVariantList values = {cutToColumn(QStringLiteral("SList"), QStringLiteral("theName"), list.theName),
                               cutToColumn(QStringLiteral("SList"), QStringLiteral("descr"), list.descr)};
  return writeBooks(db, [&](TableWriter& w) -> qint64 {
    if (list.aKey > 0) {
      w.update(QStringLiteral("SList"),
               {setTo(QStringLiteral("theName"), values.at(0)), setTo(QStringLiteral("descr"), values.at(1))},
               {eq(QStringLiteral("aKey"), list.aKey)}, NoRow::ChangedByOthers);
      return list.aKey;
    }
    return w.insertReturningKey(QStringLiteral("SList"), QStringLiteral("theName,descr"), values,
                                QStringLiteral("aKey"));
  });
}

// Asks twice, the second time with the list's name, and both questions default to No. Nothing is
// touched until both are answered with yes.
bool deleteSmsList(Database& db, qint64 key, const QString& name) {
  if (!ask(QString(), deleteAsk(), DefaultAnswer::No)) return false;
  if (!ask(QString(), deleteListAsk() + name, DefaultAnswer::No)) return false;
  // One transaction covers both deletes, and the members go first, so no step leaves members
  // pointing at a list that is already gone.
  BooksTransaction t(db);
  t.writer().remove(QStringLiteral("SMembers"), {eq(QStringLiteral("listKey"), key)});
  t.writer().remove(QStringLiteral("SList"), {eq(QStringLiteral("aKey"), key)});
  t.commit();
  return true;
}

// ---------------------------------------------------------------- members

bool checkSmsMember(Database& db, SmsMember& m, const QStringList& prefixes) {
  // The two dates are normalised in m itself, so a caller that needs the typed values after a
  // refusal should pass a copy, as post does.
  if (!checkMemberDate(m.birthdate) || !checkMemberDate(m.maryDate)) return false;
  QStringList lines;
  for (const QString& p : prefixes)
    if (!p.trimmed().isEmpty()) lines << p.trimmed();
  const QStringList numbers = splitDigitRuns(m.memMobiles);
  for (const QString& run : numbers) {
    const QString number = latinDigits(run);
    for (const QString& line : lines) {
      // A prefix matches with or without the leading zero: for the prefix 912, both "9121234567"
      // and "09121234567" match. A number that matches no prefix, such as a landline, skips the
      // length check below.
      const bool bare = number.left(3) == line;
      const bool withZero = number.left(4) == QLatin1Char('0') + line;
      if (!bare && !withZero) continue;
      // Ten digits without a leading zero or eleven with one. "912123456" matches prefix 912 but
      // has nine digits, so it is refused. The outcome depends on the number alone, which is why
      // the first matching prefix ends the search.
      const bool ok = (number.size() == 10 && !number.startsWith(QLatin1Char('0'))) ||
                      (number.size() == 11 && number.startsWith(QLatin1Char('0')));
      if (!ok) {
        fail(QString(), badNumber() + number);
        return false;
      }
      break;
    }
  }
  // Every member whose numbers hold one of these, compared by whole digit runs.
  for (const QString& run : numbers) {
    QString number = latinDigits(run);
    // One leading zero is dropped so that both spellings are searched by their common part. A run
    // that was just "0" is then empty and is skipped, since an empty pattern has nothing to look
    // for.
    if (number.startsWith(QLatin1Char('0'))) number.remove(0, 1);
    if (number.isEmpty()) continue;
    QString sql = QStringLiteral("SELECT aKey, memMobiles FROM SMembers WHERE memMobiles ") + db.dialect().like();
    QVariantList values{likePattern(number)};
    // A stored member is kept out of the search, or it would be reported as a duplicate of itself.
    if (m.aKey > 0) {
      sql += QStringLiteral(" AND aKey <> ?");
      values << m.aKey;
    }
    sql += QStringLiteral(" ORDER BY aKey");
    QSqlQuery q = db.query(sql, values);
    while (q.next()) {
      const QString otherKey = q.value(0).toString();
      for (const QString& other : splitDigitRuns(q.value(1).toString())) {
        const QString o = latinDigits(other);
        // The LIKE search also finds the number inside longer runs: "9121234567" is found in
        // "99121234567". Comparing whole runs, with and without the zero, drops such rows.
        if (o != number && o != QLatin1Char('0') + number) continue;
        // A duplicate is allowed if the user agrees; a refusal ends the whole check. The break
        // below limits this to one question for each searched number and stored member, even if
        // that member lists the number twice.
        if (!ask(QString(), duplicateAsk() + otherKey + QStringLiteral("\r\n") + o)) return false;
        break;
      }
    }
  }
  return true;
}

// Updates when aKey is above 0, otherwise inserts and puts the new key into m, so a later write of
// the same value becomes an update. Runs no checks of its own.
void writeSmsMember(Database& db, SmsMember& m) {
  const QVariantList values = memberValues(m);
  const QString columns = QString::fromLatin1(kMemberWritten);
  writeBooks(db, [&](TableWriter& w) {
    if (m.aKey > 0) {
      QList<Assignment> sets;
      const QStringList names = columns.split(QLatin1Char(','));
      for (int i = 0; i < names.size(); ++i) sets << setTo(names.at(i), values.at(i));
      w.update(QStringLiteral("SMembers"), sets, {eq(QStringLiteral("aKey"), m.aKey)}, NoRow::ChangedByOthers);
      return;
    }
    m.aKey = w.insertReturningKey(QStringLiteral("SMembers"), columns, values, QStringLiteral("aKey"));
  });
}

bool deleteSmsMember(Database& db, qint64 key) {
  if (!ask(QString(), deleteAsk(), DefaultAnswer::No)) return false;
  writeBooks(db, [&](TableWriter& w) { w.remove(QStringLiteral("SMembers"), {eq(QStringLiteral("aKey"), key)}); });
  return true;
}

namespace {
// Both arguments become part of the SQL text, so pass fixed column text only and bind values
// through "?". The left join keeps members whose list key is null or matches no list; their list
// name comes back as null.
QString memberSelect(const QString& where, const QString& order) {
  QString sql = QStringLiteral("SELECT m.aKey, m.userKey, m.listKey, m.memName, m.sex, m.memMobiles, m.birthdate, "
                               "m.emails, m.maryStatus, m.maryDate, m.favorits, m.descr, m.groupClass, l.theName "
                               "FROM SMembers m LEFT JOIN SList l ON l.aKey = m.listKey");
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
  return sql + QStringLiteral(" ORDER BY ") + order;
}

// Reads by position, so the indexes must follow the column order in memberSelect. Keys and sex
// keep null apart from 0.
SmsMember readMember(const QSqlQuery& q) {
  SmsMember m;
  m.aKey = q.value(0).toLongLong();
  m.userKey = q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toLongLong());
  m.listKey = q.value(2).isNull() ? QVariant() : QVariant(q.value(2).toLongLong());
  m.memName = q.value(3).toString();
  m.sex = q.value(4).isNull() ? QVariant() : QVariant(q.value(4).toInt() != 0);
  m.memMobiles = q.value(5).toString();
  m.birthdate = textOrNull(q.value(6));
  m.emails = q.value(7).toString();
  m.maryStatus = q.value(8).toString();
  m.maryDate = textOrNull(q.value(9));
  m.favorits = q.value(10).toString();
  m.descr = q.value(11).toString();
  m.groupClass = q.value(12).toString();
  m.listName = q.value(13).toString();
  return m;
}

// The columns a click on a title sorts by (none for the row number).
const char* memberOrderColumn(int column) {
  switch (column) {
    case kSmKey: return "m.aKey";
    case kSmUserKey: return "m.userKey";
    case kSmName: return "m.memName";
    case kSmMobiles: return "m.memMobiles";
    case kSmListName: return "l.theName";
    case kSmListKey: return "m.listKey";
    case kSmBirthdate: return "m.birthdate";
    case kSmSex: return "m.sex";
    case kSmMaryStatus: return "m.maryStatus";
    case kSmMaryDate: return "m.maryDate";
    case kSmEmails: return "m.emails";
    case kSmFavorits: return "m.favorits";
    case kSmDescr: return "m.descr";
    case kSmGroup: return "m.groupClass";
    default: return "m.memName";
  }
}
}  // namespace

// With no listKey, the members of all lists are returned. The key is the second sort column,
// giving members of the same name a fixed order.
QList<SmsMember> loadSmsMembers(Database& db, std::optional<qint64> listKey) {
  QList<SmsMember> out;
  QSqlQuery q = listKey ? db.query(memberSelect(QStringLiteral("m.listKey = ?"), QStringLiteral("m.memName, m.aKey")),
                                   {*listKey})
                        : db.query(memberSelect(QString(), QStringLiteral("m.memName, m.aKey")));
  while (q.next()) out << readMember(q);
  return out;
}

// headerData picks a title by its column number, so this order has to match the kSm column
// constants.
QStringList smsMemberColumnTitles() {
  return {rowLabel(),       memberKeyLabel(), userKeyLabel(),   memberNameTitle(), mobilesTitle(),
          listNameLabel(),  listKeyLabel(),   birthdateLabel(), sexLabel(),        maryStatusLabel(),
          maryDateLabel(),  emailsLabel(),    favoritsLabel(),  descrTitle(),      groupLabel()};
}

// ---------------------------------------------------------------- model

SmsMembersModel::SmsMembersModel(Database& db, QObject* parent) : QAbstractTableModel(parent), db_(db) {}

// The key breaks ties, so rows with equal values keep the same order from one load to the next.
QString SmsMembersModel::orderBy() const {
  return QString::fromLatin1(memberOrderColumn(orderColumn_)) + QStringLiteral(", m.aKey");
}

// Drops an open edit without writing it, including a row still being inserted. Post first if the
// edit should be kept.
void SmsMembersModel::load(std::optional<qint64> listKey) {
  beginResetModel();
  listKey_ = listKey;
  editRow_ = -1;
  inserting_ = false;
  rows_.clear();
  QSqlQuery q = listKey ? db_.query(memberSelect(QStringLiteral("m.listKey = ?"), orderBy()), {*listKey})
                        : db_.query(memberSelect(QString(), orderBy()));
  while (q.next()) rows_ << readMember(q);
  endResetModel();
}

// The row number is a position in the grid with no database column behind it, so a click there
// does nothing. The chosen column also orders later loads.
void SmsMembersModel::sortByColumn(int column) {
  if (column == kSmRow) return;
  orderColumn_ = column;
  reload();
}

int SmsMembersModel::rowOfKey(qint64 key) const {
  for (int r = 0; r < rows_.size(); ++r)
    if (rows_.at(r).aKey == key) return r;
  return -1;
}

// Gives the plain text of a cell, which setData also compares with the typed text to detect a
// change. A key that is not above 0 shows as blank. The row must be in range.
QString SmsMembersModel::cellText(int row, int column) const {
  const SmsMember& m = rows_.at(row);
  switch (column) {
    case kSmRow: return QString::number(row + 1);
    case kSmKey: return m.aKey > 0 ? QString::number(m.aKey) : QString();
    case kSmUserKey: return m.userKey.isNull() ? QString() : m.userKey.toString();
    case kSmName: return m.memName;
    case kSmMobiles: return m.memMobiles;
    case kSmListName: return m.listName;
    case kSmListKey: return m.listKey.isNull() ? QString() : m.listKey.toString();
    case kSmBirthdate: return m.birthdate.toString();
    case kSmSex: return m.sex.isNull() ? QString() : (m.sex.toBool() ? male() : female());
    case kSmMaryStatus: return m.maryStatus;
    case kSmMaryDate: return m.maryDate.toString();
    case kSmEmails: return m.emails;
    case kSmFavorits: return m.favorits;
    case kSmDescr: return m.descr;
    case kSmGroup: return m.groupClass;
    default: return QString();
  }
}

int SmsMembersModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SmsMembersModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kSmColumns; }

QVariant SmsMembersModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
  const QString text = cellText(index.row(), index.column());
  // Numbers and addresses read from the left in the right-to-left grid.
  const bool leftToRight = index.column() == kSmMobiles || index.column() == kSmEmails;
  // The isolation is for display only; the edit role gets the bare text, so the direction marks do
  // not end up in an editor and from there in the stored value.
  if (role == Qt::DisplayRole && leftToRight && !text.isEmpty()) return ltrIsolate(text);
  return text;
}

// The row number is computed, the key comes from the database, and the list's name follows from
// the list key, so these three stay read-only.
Qt::ItemFlags SmsMembersModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  switch (index.column()) {
    case kSmRow:
    case kSmKey:
    case kSmListName:
      return f;
    default:
      return f | Qt::ItemIsEditable;
  }
}

QVariant SmsMembersModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return smsMemberColumnTitles().value(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

bool SmsMembersModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const int row = index.row();
  QString text = value.toString();
  // An untouched mask is turned into "" before the comparison below, so leaving an empty date
  // field does not open an edit.
  if (index.column() == kSmBirthdate || index.column() == kSmMaryDate) {
    if (isEmptyDateText(text)) text.clear();
  }
  if (cellText(row, index.column()) == text) return true;
  // Moving to another row posts the open one first. If that is refused, the new change is rejected
  // and the open edit stays where it is.
  if (editRow_ >= 0 && editRow_ != row && !post()) return false;
  // The copy for cancel is taken once, at the first change of a row. A newly inserted row is
  // already the edit row, so it skips this and keeps inserting_ set.
  if (editRow_ != row) {
    editRow_ = row;
    inserting_ = false;
    original_ = rows_.at(row);
  }
  SmsMember& m = rows_[row];
  auto number = [](const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(latinDigits(t).toLongLong()); };
  switch (index.column()) {
    case kSmUserKey: m.userKey = number(text); break;
    case kSmName: m.memName = text; break;
    case kSmMobiles: m.memMobiles = text; break;
    case kSmListKey: {
      m.listKey = number(text);
      // The name is cleared first, so a null key or one that matches no list does not keep showing
      // the previous list's name.
      m.listName.clear();
      for (const SmsList& l : loadSmsLists(db_))
        if (!m.listKey.isNull() && l.aKey == m.listKey.toLongLong()) m.listName = l.theName;
      break;
    }
    case kSmBirthdate: m.birthdate = text.isEmpty() ? QVariant() : QVariant(text); break;
    case kSmSex:
      // Only the two displayed words are recognised; any other text, including an empty one, makes
      // the sex unknown.
      m.sex = text == male() ? QVariant(true) : text == female() ? QVariant(false) : QVariant();
      break;
    case kSmMaryStatus: m.maryStatus = text; break;
    case kSmMaryDate: m.maryDate = text.isEmpty() ? QVariant() : QVariant(text); break;
    case kSmEmails: m.emails = text; break;
    case kSmFavorits: m.favorits = text; break;
    case kSmDescr: m.descr = text; break;
    case kSmGroup: m.groupClass = text; break;
    default: return false;
  }
  // Only the cell (and the list's name with its key): a mapper refills just
  // the widgets of the cells that changed.
  emit dataChanged(index, index);
  if (index.column() == kSmListKey) emit dataChanged(this->index(row, kSmListName), this->index(row, kSmListName));
  return true;
}

// Appends an empty member in the default list, if one is set, and opens it for editing without
// writing to the database. Returns its row, or -1 when the edit already open could not be posted.
int SmsMembersModel::insertMember() {
  if (editRow_ >= 0 && !post()) return -1;
  const int row = static_cast<int>(rows_.size());
  SmsMember m;
  const int list = defaultSmsListKey();
  if (list != -1) {
    m.listKey = qint64(list);
    for (const SmsList& l : loadSmsLists(db_))
      if (l.aKey == list) m.listName = l.theName;
  }
  beginInsertRows(QModelIndex(), row, row);
  rows_ << m;
  endInsertRows();
  editRow_ = row;
  inserting_ = true;
  original_ = m;
  return row;
}

// Works on a copy, and rows_ and the edit state change only after the check and the write. A
// refused check therefore leaves the typed values and the open edit as they were. True with no
// open edit.
bool SmsMembersModel::post() {
  if (editRow_ < 0) return true;
  SmsMember m = rows_.at(editRow_);
  // A prefix source, when set, is asked at each post, so its current prefixes take the place of
  // prefixes_.
  if (!checkSmsMember(db_, m, prefixSource_ ? prefixSource_() : prefixes_)) return false;
  writeSmsMember(db_, m);
  rows_[editRow_] = m;
  const int row = editRow_;
  editRow_ = -1;
  inserting_ = false;
  // The whole row is announced, since posting may have filled in the key and rewritten the dates.
  emit dataChanged(index(row, 0), index(row, kSmColumns - 1));
  return true;
}

void SmsMembersModel::cancel() {
  if (editRow_ < 0) return;
  const int row = editRow_;
  // The edit is closed before the signals go out, so code that reacts to them finds no open edit.
  editRow_ = -1;
  if (inserting_) {
    inserting_ = false;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.removeAt(row);
    endRemoveRows();
    return;
  }
  rows_[row] = original_;
  emit dataChanged(index(row, 0), index(row, kSmColumns - 1));
}

bool SmsMembersModel::removeMember(int row) {
  if (row < 0 || row >= rows_.size()) return false;
  // A row still being inserted has nothing in the database to delete, so it is dropped without a
  // question.
  if (row == editRow_ && inserting_) {
    cancel();
    return true;
  }
  const qint64 key = rows_.at(row).aKey;
  if (!deleteSmsMember(db_, key)) return false;
  // Deleting the edited row ends its edit; deleting a row above it shifts the index. With row 5 in
  // edit, removing row 2 makes it row 4.
  if (editRow_ == row) editRow_ = -1;
  else if (editRow_ > row) --editRow_;
  beginRemoveRows(QModelIndex(), row, row);
  rows_.removeAt(row);
  endRemoveRows();
  return true;
}
