#pragma once
// Groups of persons and of goods (table `gooroh`). A group's name is stored by
// value in every row of its members, so a rename rewrites it there and a
// delete moves the members to the catch-all group "ــ همه ــ". Every change is
// one transaction with its journal row (book "گروه").
//
// The commands ask and tell through the message routines, so a window only
// gathers the selection and refills its list afterwards.

#include <QList>
#include <QString>

class Database;
struct PostingContext;

enum class GroupKind { Goods, Persons };

// The stored kind word ("گروه كالا", "گروه اشخاص").
QString groupKindWord(GroupKind kind);

struct GroupRow {
  qint64 code = 0;
  QString name;
};

// The groups of a kind, by name.
QList<GroupRow> listGroups(PostingContext& ctx, GroupKind kind);

// The catch-all group and an empty name can be neither renamed nor deleted;
// the goods groups without stock ("خدمات", "کسورات", "درآمد") can be neither
// renamed, deleted, nor made by renaming another group.
bool isProtectedGroup(GroupKind kind, const QString& name);

// Adds the group inside the caller's transaction when the kind has none of
// that name (no day-book row); gives whether it was added.
bool addGroupIfMissing(Database& db, GroupKind kind, const QString& name);

// Longest group name (the column's width).
constexpr int kGroupNameLength = 60;

// "تعريف گروه جديد": asks the name and creates the group. Gives whether a
// group was created.
bool newGroup(PostingContext& ctx, GroupKind kind);

// "تغيير گروه انتخاب شده": needs the change-and-delete right and exactly one
// selected group; asks the new name and renames it everywhere.
bool renameGroup(PostingContext& ctx, GroupKind kind, bool mayChangeDelete, const QList<GroupRow>& selected);

// "حذف گروه(هاي) انتخاب شده": needs the right; asks once, then deletes each
// selected group in a transaction of its own, warning for protected ones.
// Gives the number deleted.
int deleteGroups(PostingContext& ctx, GroupKind kind, bool mayChangeDelete, const QList<GroupRow>& selected);
