#pragma once
// WizardWindow — the setup wizard: six pages, each storing its settings when it
// is saved; the photo-studio variant asks no kind of business and goes from
// the warehouse page straight to the header and footer. Closing it in any way
// keeps it from opening by itself again.

#include <QDialog>
#include <functional>

class Database;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

class WizardWindow : public QDialog {
  Q_OBJECT
 public:
  // `currentHeader` is the invoice header text loaded at start.
  WizardWindow(Database& main, bool photoStudio, const QString& currentHeader, QWidget* parent = nullptr);

  int page() const;
  void start();  // page 0 "شروع"
  void later();  // page 0: closes with Cancel
  // The save buttons of the pages; each gives whether it moved on.
  bool savePage1();
  bool savePage2();
  bool savePage3();
  bool savePage4();
  bool savePage5();
  // The back buttons.
  void back();

  QPushButton* btnStart = nullptr;
  QPushButton* btnLater = nullptr;
  QComboBox* cmbJobType = nullptr;
  QLabel* lblJobType = nullptr;
  QLabel* lblShopName = nullptr;
  QLineEdit* edtShopName = nullptr;
  QCheckBox* chkBarCode = nullptr;
  QCheckBox* chkMultipleInventory = nullptr;
  QCheckBox* chkMultiPrice = nullptr;
  QCheckBox* chkSaghf = nullptr;
  QCheckBox* chkUserCode = nullptr;
  QCheckBox* chkVAT = nullptr;
  QLabel* lblVatNotice = nullptr;
  QCheckBox* chkPrintBalance = nullptr;
  QCheckBox* chkGhesti = nullptr;
  QPlainTextEdit* memHeader = nullptr;
  QPlainTextEdit* memFooter = nullptr;
  QStackedWidget* pages = nullptr;

 protected:
  void done(int result) override;

 private:
  void go(int page);
  void loadPage2();
  void loadPage3();
  void loadPage4();
  void loadPage5();
  // Runs a page's save; its errors are shown and keep the page.
  bool saveWith(const std::function<void()>& save);
  Database& main_;
  bool photo_;
  QString currentHeader_;
};
