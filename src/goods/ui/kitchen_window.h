#pragma once
// KitchenWindow — the restaurant's kitchen transfers (goods sent from the
// warehouse to the kitchen and returned from it) or its waste, in two
// layouts: entry (the goods list above, the buttons that open the entry
// panel) and report (the search panel over the list of rows). One window of
// each book is made and shown again.

#include <QDialog>

#include "books/postings.h"
#include "goods/kitchen.h"

class DateEdit;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QSplitter;
class QTableView;
class AmountEdit;
class KitchenGoodsModel;

class KitchenWindow : public QDialog {
  Q_OBJECT
 public:
  KitchenWindow(Database& db, KitchenBook book, QWidget* parent = nullptr);
  ~KitchenWindow() override;

  // The two layouts; each shows the window and runs the date choice.
  void showEntry();
  void showReport();

  void btntarikhClick();
  // Loads the list between the dates (both included), or all without `from`.
  void loadRange(const QString& from, const QString& to);
  void btntokitchenClick(int direction);
  void BitBtn6Click();
  void btnchangeClick();
  void btndelClick();
  void BitBtn8Click();
  void BitBtn2Click();
  void btnrefreshClick();
  void btnsearchClick();
  void findNext();

  KitchenModel* model() const { return model_; }
  // The selected transfer or waste row, -1 for none.
  int currentRow() const;
  // Moves the goods list to the article; false when it is not listed.
  bool locateArticle(qint64 cod);
  qint64 currentArticle() const;

  QFrame* pnlsearch = nullptr;
  QComboBox* CmbSearch = nullptr;
  QLineEdit* edtsearch = nullptr;
  QCheckBox* chkjozi = nullptr;
  QCheckBox* chkfilter = nullptr;
  QPushButton* btnsearch = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* btnok = nullptr;
  QLineEdit* edtt1 = nullptr;
  QLineEdit* edtt2 = nullptr;
  QFrame* Panel1 = nullptr;
  QLineEdit* edtsearchkala = nullptr;
  QLineEdit* edtcode = nullptr;
  QComboBox* cmbanbar = nullptr;
  QTableView* DBGrid2 = nullptr;
  QFrame* Panel2 = nullptr;
  QPushButton* btntokitchen = nullptr;
  QPushButton* btnfromkitchen = nullptr;
  QPushButton* btntarikh = nullptr;
  QPushButton* btnrefresh = nullptr;
  QLabel* Label7 = nullptr;
  QTableView* dgkitchen = nullptr;
  QLineEdit* DBEdit1 = nullptr;
  QPushButton* btnchange = nullptr;
  QPushButton* btndel = nullptr;
  QPushButton* BitBtn8 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  // The entry panel.
  QFrame* pnlTrans = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  AmountEdit* edttedad = nullptr;
  QComboBox* cmbvahed = nullptr;
  AmountEdit* edtghymat = nullptr;
  DateEdit* edttarikh = nullptr;
  QLineEdit* edtsharh = nullptr;
  QPushButton* BitBtn6 = nullptr;
  QPushButton* btncan = nullptr;
  // Between the goods and the rows; the goods grid's height is kept.
  QSplitter* splitter = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The grids' column widths and the goods grid's height come back as they
  // were left, and are kept when the window closes.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void reloadGoods();
  void reloadRows();
  void openPanel(const KitchenArticle& article, const QString& title, const QColor& colour);
  void hidePanel();
  void applyRowFilter();
  void selectRow(int row);
  PostingContext context() const;
  QString caption() const;

  Database& db_;
  KitchenBook book_;
  KitchenModel* model_;
  QSortFilterProxyModel* rowsProxy_;
  KitchenGoodsModel* goods_;
  QSortFilterProxyModel* goodsProxy_;
  QString from_;
  QString to_;
  int direction_ = 1;
  bool bolDoChange_ = false;
  qint64 changedTid_ = 0;
  qint64 panelArticle_ = 0;
  int filterColumn_ = -1;
  QString filterText_;
};
