#pragma once
// GoodsSearchDialog — the goods search picker: a grid of every goods row that
// narrows as the user types a name, code or barcode. One instance is kept and
// shown modally by whoever needs an article; it can offer to create an
// article that does not exist.

#include <QDialog>
#include <optional>

#include "goods/goods_search.h"

class Database;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

class GoodsSearchDialog : public QDialog {
  Q_OBJECT
 public:
  explicit GoodsSearchDialog(Database& db, QWidget* parent = nullptr);
  ~GoodsSearchDialog() override;

  // The picker the program keeps (created on first use, over the shared search set).
  static GoodsSearchDialog& shared(Database& db);

  // Set by the caller: offer to create an article when nothing matches.
  bool ask4CreateArticle = false;
  // Set when the user asked for a new article instead of a row.
  bool forceNew = false;

  // Puts the text into the search box and filters.
  void setSearch(const QString& text);
  QString searchText() const;
  // The chosen row after OK; nothing when the caller should create an
  // article named as the search text.
  std::optional<ArticleRow> currentRow() const;
  // The choose button's work: OK with a row, the creation question, or the warning.
  void choose();
  // Shown modally; letters typed before it took the keyboard reach its search.
  int exec() override;

  QLineEdit* edtSearch = nullptr;
  QTableView* DBGrid1 = nullptr;
  QPushButton* btnChoose = nullptr;
  QPushButton* btnCancel = nullptr;
  QToolButton* btnNew = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void moveRow(int delta);
  void selectAt(int row);
  Database& db_;
  // The connection's name of db_: the shared picker belongs to that database
  // alone (another opened after it may stand at its address).
  QString connection_;
  GoodsSearchSet& set_;
};
