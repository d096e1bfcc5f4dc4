#pragma once
// ExpenseTypesWindow — the expense and income types: lists them and creates,
// renames and deletes them through the types logic. Modal, at the centre of
// the desktop; the main window's types action and the entry window open it.

#include <QDialog>

#include "books/postings.h"
#include "expenses/expense_types.h"

class QPushButton;
class QTreeWidget;

class ExpenseTypesWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ExpenseTypesWindow(PostingContext ctx, QWidget* parent = nullptr);

  // The types listed, in order.
  QStringList listedNames() const;
  // Selects the listed types with these names (the others are unselected).
  void selectNames(const QStringList& names);

  QTreeWidget* ListView1 = nullptr;
  QPushButton* btnnew = nullptr;
  QPushButton* btnchange = nullptr;
  QPushButton* btnhazf = nullptr;
  QPushButton* btncan = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fillTypeList();
  QList<ExpenseType> selection() const;
  void onNew();
  void onChange();
  void onDelete();

  PostingContext ctx_;
};
