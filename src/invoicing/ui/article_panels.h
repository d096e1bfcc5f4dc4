#pragma once
// The invoice window's two panels over its row list: the sale-price panel,
// where the four sale prices of the article just bought are set, and the
// article-history panel, the rows of one article with one person. Each hides
// when the focus leaves it.

#include <QFrame>
#include <functional>

#include "invoicing/article_tools.h"

class AmountEdit;
class Database;
class QLabel;
class QPushButton;
class QTableView;

class SalePricePanel : public QFrame {
  Q_OBJECT
 public:
  SalePricePanel(Database& db, bool decimalsAllowed, bool fourPrices, QWidget* parent);
  // Shows the article's prices and takes the focus.
  void open(qint64 code);
  qint64 code() const { return code_; }
  // "تاييد": the four prices to the article, then hidden.
  void confirm();
  // Hidden without writing.
  void dismiss();
  // Runs after the panel hid by its buttons (not when the focus left it).
  std::function<void()> onHidden;

  AmountEdit* edtp1 = nullptr;
  AmountEdit* edtP2 = nullptr;
  AmountEdit* EdtP3 = nullptr;
  AmountEdit* edtP4 = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void hidePanel(bool giveFocus);
  QList<QWidget*> chain() const;
  Database& db_;
  qint64 code_ = 0;
  bool closing_ = false;
};

class ArticleHistoryPanel : public QFrame {
  Q_OBJECT
 public:
  explicit ArticleHistoryPanel(QWidget* parent);
  // The person's rows of the article, shown and focused.
  void open(Database& db, const QString& person, qint64 code, bool percentDiscount, bool discountShown);
  void dismiss();
  std::function<void()> onHidden;

  QTableView* DBGrid1 = nullptr;
  QPushButton* btnclose = nullptr;
  ArticleHistoryModel* model() { return &model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void hidePanel(bool giveFocus);
  ArticleHistoryModel model_;
  bool closing_ = false;
};
