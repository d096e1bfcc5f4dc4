#pragma once
// PersonsListWindow — the persons list: the persons of one book with their running
// balances, totals and colours, and the way to every persons command (the
// statement, new, change and delete, bank account numbers, sums, print,
// Excel import and export). One at a time; an MDI child of the main window.

#include "books/postings.h"
#include "persons/person_entry.h"
#include "persons/persons_list.h"
#include "printing/ui/list_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class PersonsFilterDialog;

class PersonsListWindow : public ListWindow {
  Q_OBJECT
 public:
  // `prefDb` keeps the filter choices (may be null).
  PersonsListWindow(Database& db, Database* prefDb, const PersonBook& book, QWidget* parent = nullptr);
  ~PersonsListWindow() override;

  // The open persons list, or null.
  static PersonsListWindow* instance();

  const PersonBook& book() const { return book_; }
  PersonsFilterDialog* filterDialog() const { return frmsort_; }
  PersonsListModel* model() const { return model_; }
  QTableView* ListView1() const { return view(); }

  // Fills the list with the choices; false (after the message) when the
  // select failed, the rows already shown staying.
  bool applyFilter(const PersonsFilterChoices& choices);
  // Re-runs the filter dialog's current choices.
  void refresh();

  // The commands of the buttons and the popup.
  void openStatement();
  void newPerson();
  void changePerson();
  void deletePersons();
  void showSums();
  void showAccounts();
  void printList();
  void importExcel();
  void exportExcel();
  void showHelp();
  void showPane();
  // "(SMS) ارسال پيام کوتاه به اشخاص" and "... به ليست".
  void smsToPersons();
  void smsToList();
  // The SMS button and submenu: shown with SMS on and the user's right.
  static bool smsShown();
  void searchEnter() override;
  void saveColumnWidths();
  void defaultColumnWidths();

  QLabel* Label3 = nullptr;
  QLineEdit* edtbed = nullptr;
  QLineEdit* edtbes = nullptr;
  QLineEdit* edtmondeh = nullptr;
  QPushButton* btnshakhs = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* btndel = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QPushButton* btnprint = nullptr;
  QPushButton* btnsort = nullptr;
  QPushButton* btnhesab = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QWidget* pnlCustom = nullptr;
  QPushButton* btnsum = nullptr;
  QPushButton* btnsel = nullptr;
  QPushButton* btnSms = nullptr;
  QPushButton* btnExcel = nullptr;
  QPushButton* btnrefresh = nullptr;
  QPushButton* btnClosePane = nullptr;
  // The buttons whose command runs on the rows dragged from the list onto them.
  QList<QPushButton*> dropTargets() const { return {btnhesab, BitBtn1, btndel, BitBtn2, btnsum, btnprint}; }

 protected:
  void reload() override { refresh(); }
  // The size the window is first opened in.
  QSize sizeHint() const override { return size(); }
  // Typing opens the person picker.
  bool searchKey(QKeyEvent* key) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  PostingContext context() const;
  void updateTotals();
  void currentChanged();
  void selectionMenu(QWidget* at);
  void openPicker(const QString& first);
  // The selected row, after the refusals of none or several; -1 then.
  int singleSelectedRow(const QString& caption, const QString& none, const QString& several, bool retry);

  Database& db_;
  Database* prefDb_;
  PersonBook book_;
  PersonsListModel* model_;
  PersonsFilterDialog* frmsort_;
};

// The persons list's place in the width file of the list windows.
constexpr int kPersonsListWidthTag = 11;
