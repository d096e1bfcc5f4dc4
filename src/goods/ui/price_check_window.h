#pragma once
// PriceCheckWindow — the customers' price check: a full-screen window in
// which a scanned barcode, a code or a name shows the article's name, stock
// and sale price. On a price-check station it is the whole program: closing
// it ends the run. Its close button shows only under the mouse, in the
// bottom-left corner; Escape does not close it.

#include <QDialog>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;

class PriceCheckWindow : public QDialog {
  Q_OBJECT
 public:
  PriceCheckWindow(Database& db, const QString& version, QWidget* parent = nullptr);

  // The search button's work (also Enter in the search box).
  void search();

  QLineEdit* edtSearch = nullptr;
  QPushButton* btnSearch = nullptr;
  QLabel* lblInfo = nullptr;
  QLabel* lblVersion = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  void placeCloseButton();
  Database& db_;
  bool closing_ = false;
};
