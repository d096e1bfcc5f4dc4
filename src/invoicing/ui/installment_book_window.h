#pragma once
// InstallmentBookWindow — the installment book: the installments of sales and
// purchases as its filter chooses them, with the sums of received and paid
// installments and the remainder; the settled state of the chosen rows; the
// quick settle of one installment in cash, by cheque or by transfer; the
// details of its invoice, the sum of the chosen rows and the print.

#include <QList>

#include "invoicing/installment_book.h"
#include "printing/ui/list_window.h"

class ActionHost;
class Database;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

class InstallmentBookWindow : public ListWindow {
  Q_OBJECT
 public:
  // `forPerson`: opened from a person's statement, the person box stays
  // ticked on that person (by name; an unknown name lists nothing).
  explicit InstallmentBookWindow(Database& db, QWidget* parent = nullptr);
  ~InstallmentBookWindow() override;

  // The open book, or null.
  static InstallmentBookWindow* instance();

  InstallmentBookModel* model() const { return model_; }
  // The filter's controls as the filter, and the filter shown in them.
  InstallmentBookFilter filter() const;
  void showFilter(const InstallmentBookFilter& filter);
  // Locks the person box on one person (opened from a statement).
  void lockPerson(const QString& person);

  // The filter panel's OK: the rows as the controls choose them; a date that
  // is no date takes the focus and nothing changes.
  void btnokClick();
  void showSortPanel(bool show);
  // The state of the selected rows becomes the chosen one.
  void changeState();
  // The quick settle of the current row: 0 cash, 1 cheque, 2 card or transfer.
  void quickSettle(int way);
  void showDetails();
  void showSum();
  void printList();

  QWidget* pnlsort = nullptr;
  QCheckBox* chkstarikh = nullptr;
  DateEdit* edttarikh0 = nullptr;
  DateEdit* edttarikh1 = nullptr;
  QCheckBox* chkesm = nullptr;
  QComboBox* cmbesm = nullptr;
  QCheckBox* chksettled = nullptr;
  QCheckBox* chkopen = nullptr;
  QCheckBox* chkreceived = nullptr;
  QCheckBox* chkpaid = nullptr;
  QComboBox* cmbsort = nullptr;
  QComboBox* cmbdir = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncancel = nullptr;

  QPushButton* btnsort = nullptr;
  QPushButton* btnquick = nullptr;
  QPushButton* btndetails = nullptr;
  QPushButton* btnsum = nullptr;
  QPushButton* btnprint = nullptr;
  QPushButton* btnstate = nullptr;
  QComboBox* cmbstate = nullptr;
  QCheckBox* chkauto = nullptr;
  QLineEdit* edtreceived = nullptr;
  QLineEdit* edtpaid = nullptr;
  QLineEdit* edtremain = nullptr;
  QMenu* quickMenu = nullptr;

 protected:
  void reload() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void fillPersons();
  void showSums();
  // The current row, re-read: none when no row is current or it is gone
  // (after the message); a settled one is refused.
  std::optional<InstallmentBookRow> openCurrentRow();
  int currentRow() const;

  Database& db_;
  InstallmentBookModel* model_;
  InstallmentBookFilter applied_;
};

// Opens the book as a child of the main window (an open book is closed
// first): every installment, the open ones due by today (`unpaid`), or one
// person's (`person` not empty).
InstallmentBookWindow* openInstallmentBook(ActionHost& host, bool unpaid, const QString& person = QString());
