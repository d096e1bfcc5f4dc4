#pragma once
// GroupsWindow — the groups window: lists the groups of one kind and creates,
// renames and deletes them through the groups logic.

#include <QDialog>

#include "books/postings.h"
#include "groups/groups.h"

class QComboBox;
class QPushButton;
class QTreeWidget;

class GroupsWindow : public QDialog {
  Q_OBJECT
 public:
  GroupsWindow(PostingContext ctx, GroupKind kind, bool mayChangeDelete, QWidget* parent = nullptr);

  GroupKind kind() const;
  void setKind(GroupKind kind);
  // The groups listed, in order.
  QStringList listedNames() const;
  // Selects the listed groups with these names (the others are unselected).
  void selectNames(const QStringList& names);

  QPushButton* newButton() const { return new_; }
  QPushButton* renameButton() const { return rename_; }
  QPushButton* deleteButton() const { return delete_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fill();
  QList<GroupRow> selection() const;
  void onNew();
  void onRename();
  void onDelete();

  PostingContext ctx_;
  bool mayChangeDelete_;
  QComboBox* kind_;
  QTreeWidget* list_;
  QPushButton* new_;
  QPushButton* rename_;
  QPushButton* delete_;
  QPushButton* back_;
};
