#pragma once
// InvoiceArticleTools — the article tools of the invoice window and the
// review of its person: the barcode box with scale barcodes and the barcode
// that saves the invoice, the sale-price panel after a purchase row, the
// consumer price, the installment price of a row, the article history, the
// instant profit, and the person's open documents (the statement's account
// review on the invoice's person). The window calls it where its entry
// meets these tools; the figures are the logic's (invoicing/article_tools.h).

#include <QObject>
#include <optional>

#include "invoicing/article_tools.h"

class AccountReviewMenu;
class ArticleHistoryPanel;
class Database;
class InvoiceWindow;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SalePricePanel;

class InvoiceArticleTools : public QObject {
 public:
  // Puts its controls into the window: the barcode row above the entry row,
  // the panels over the row list, the buttons on the right panel and the
  // items in the window's menus.
  InvoiceArticleTools(InvoiceWindow& window, Database& db, QVBoxLayout* page);

  // ---- where the window's entry meets the tools
  // An article was picked: a scale barcode's quantity goes to the quantity
  // box. Gives whether it did (a quantity weighed is a quantity given).
  bool articlePicked();
  // The quantity automatic entry puts in: the scale barcode's, else "1".
  QString automaticQuantity() const;
  // A row of the article was added; true when a tool took the focus (the
  // sale-price panel), else the window gives it to its last entry box.
  bool rowAdded(qint64 code);
  // The article box was entered: the barcode is done with.
  void articleBoxEntered();
  // The invoice's person was resolved: the summary of its open documents
  // when the settings ask for it.
  void personResolved();
  void showOpenDocuments();

  // ---- the tools
  void barcodeEnter();
  void consumerPrice();
  void installmentPrice();
  void articleHistory();
  void instantProfit();
  void reviewPerson();
  void askStoreBarcode();

  QLabel* lblbarcode = nullptr;
  QLineEdit* edtbarcode = nullptr;
  QPushButton* btnConsumerPrice = nullptr;
  QPushButton* btnGhesti = nullptr;
  QPushButton* btnGardesh = nullptr;
  QPushButton* btnSood = nullptr;
  QAction* mnuGhesti = nullptr;
  QAction* mnuStoreBarcode = nullptr;
  QAction* mnuReadByKilo = nullptr;
  QAction* mnuSetPrices = nullptr;
  QAction* mnuReviewPerson = nullptr;
  SalePricePanel* Panel2 = nullptr;
  ArticleHistoryPanel* Panel1 = nullptr;
  AccountReviewMenu* review = nullptr;
  bool autoCheckBrCode = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Reads the barcode box and picks its article; false when none was picked
  // (the focus is then where the reading left it).
  bool lookUpBarcode();
  bool scaleEntry() const;
  void focusLastEntry();

  InvoiceWindow& w_;
  Database& db_;
  std::optional<BarcodeReading> scale_;  // count_from_br
  bool skipBarcodeLeave_ = false;
};
