#pragma once
// InvoiceWindow — the invoice window: purchase, sale, sales return or purchase
// return. It gathers the person, number, date and description, enters rows
// through the rows engine (invoicing/row_entry.h), and hands a checked invoice
// to the settlement. It writes by itself only the temporary invoice, the
// counter of a typed number, a missing buy price, the remembered row
// discounts and the automatic-row tables, each through the logic.

#include <QMap>
#include <QWidget>
#include <functional>

#include "foundation/change_notifier.h"
#include "invoicing/invoice_article.h"
#include "invoicing/invoice_kind.h"
#include "invoicing/invoice_options.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/invoice_settings.h"
#include "invoicing/marketer.h"
#include "invoicing/row_entry.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_checks.h"
#include "invoicing/stored_invoice.h"

class AmountEdit;
class InvoiceArticleTools;
class Database;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

class InvoiceWindow : public QWidget {
  Q_OBJECT
 public:
  // `newChg`: DocNew for a new invoice, DocChange for a stored one (`fakCode`).
  InvoiceWindow(Database& db, InvoiceKind kind, int newChg, const QString& fakCode = QString(), QWidget* parent = nullptr);
  ~InvoiceWindow() override;

  InvoiceKind fakkind;
  int new_chg;
  QString fakCode;
  bool bolSthChanged = false;
  bool bolFromConvertor = false;
  int currentTaxStatus = 1;
  QString invIden;
  int billType = 0;
  QString fnum;  // the number as it was when the number box was entered
  MarketerChoice marketer;  // -1: none
  QList<InstallmentRow> clghest;  // the installments handed to the settlement

  InvoiceRows& rows() { return rows_; }
  const InvoiceOptions& options() const { return options_; }
  // The person's code state: "-1" none, "0" an unknown name, else a code.
  QString personCode() const;
  // Shows the kind's next number without taking it.
  void showNextNumber();
  // Empties the window for the next invoice ("فاكتور جديد").
  void newInvoice();
  // Esc: the window closes, asking first as closing does.
  void closeWindow();

  // The buttons' work.
  void btnradifClick();
  void btnhazfClick();
  void settle(SettlementRoad road);
  void btnDiscountClick();
  void temporarySaveClick();
  // The marketer dialog (F7), and the marketer line under the buttons.
  void btnMarketerClick();
  void showMarketerLine();

  // A stored invoice opened for a change: its header, rows, marketer,
  // installments and settlement lines; view-only when it can no longer change.
  void loadStored(const StoredInvoice& invoice);
  // The stored invoice as a warehouse delivery note: view-only, the prices,
  // amounts and total not shown.
  void showAsDeliveryNote();
  bool viewOnly() const { return viewOnly_; }
  // The change of the stored invoice was saved.
  bool savedChange() const { return savedChange_; }

 signals:
  // The window accepted its close.
  void closed();

 public:
  // The row change dialog on the selected row.
  void btntagheerClick();
  // The reload of a stored (as a rule temporary) invoice through the invoice
  // list's picker, and what it copies into this window.
  void reloadClick();
  void takeRetrievedInvoice(const struct RetrievedInvoice& invoice);
  // This computer's settings (the picker's stored choices); may be null.
  void setSettingsDatabase(Database* prefDb) { prefDb_ = prefDb; }

  // Printing, layouts and the customer display (invoice_window_tools.cpp).
  QString variable_footer;  // the extra footer, kept with two line breaks after it
  bool alwaysGetVarFooter = false;  // the footer dialog before every settlement
  QPushButton* btnprint = nullptr;  // the reprint of a stored invoice
  QMenu* mnulvprn = nullptr;  // the row list's menu
  QAction* mnuSecMonitor = nullptr;  // the person box's menu item that shows the customer display
  class CustomerDisplayWindow* frmSecMonitor = nullptr;
  void editFooter();
  // The row list's widths to the invoice or the delivery-note layout file.
  void saveLayout(const QString& fileName, bool say);
  void defaultLayout();
  // The row list's widths from a layout file; `fallback` (record order)
  // when the file is missing.
  void loadLayout(const QString& fileName, const QList<int>& fallback = {});
  void showTotalItems();
  void btnprintClick();
  // The display of a new sale: made once and shown; refilled from the rows;
  // emptied with a total of "0"; the person box's menu item.
  void openCustomerDisplay();
  void coplvSecMonitor();
  void resetCustMonitor();
  void showCustomerDisplay();

  // Header
  QLabel* Label1 = nullptr;
  QComboBox* esm = nullptr;
  QLineEdit* code = nullptr;
  QPushButton* btnmondeh = nullptr;
  QLineEdit* Faknum = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QLineEdit* Tarikhfkh = nullptr;
  QLineEdit* tozihat = nullptr;
  QPushButton* btnMarketer = nullptr;
  QLabel* edtMarketer = nullptr;
  QTableView* ListView1 = nullptr;  // the stored invoice's settlement lines
  // Article entry
  QComboBox* cmbgooroh = nullptr;
  QComboBox* edtanbarnum = nullptr;
  QCheckBox* chksanbar = nullptr;
  QComboBox* cmbkala = nullptr;
  AmountEdit* Tedad = nullptr;
  QComboBox* vahed = nullptr;
  QLineEdit* edtjoz = nullptr;
  AmountEdit* Ghymat = nullptr;
  QPushButton* btnradif = nullptr;
  QPushButton* btntagheer = nullptr;
  QPushButton* btnhazf = nullptr;
  QTableView* lvprn = nullptr;
  QLabel* ghymatkoly = nullptr;
  // Right panel
  QWidget* pnlRight = nullptr;
  QCheckBox* chkDiscount = nullptr;
  QCheckBox* chkprn = nullptr;
  QComboBox* Cmbghymat = nullptr;
  QPushButton* btntasnaghd = nullptr;
  QPushButton* btntasetebar = nullptr;
  QPushButton* btnCard = nullptr;
  QPushButton* btnsabt = nullptr;
  QPushButton* btnDiscount = nullptr;
  QToolButton* btnMore = nullptr;
  QToolButton* btnOptions = nullptr;
  QMenu* mnuAddRow = nullptr;
  // The card button's menu: the amount to the card terminal, the card and
  // transfer dialog shown again.
  QMenu* mnuCard = nullptr;
  QAction* mnuPOS = nullptr;
  QAction* mnuLaghv = nullptr;
  QAction* mnuReload = nullptr;
  QAction* mnuDiscountDist = nullptr;
  QAction* mnuPartialSearch = nullptr;
  QAction* mnuPartialPerson = nullptr;
  QAction* mnuNoPersonQuestion = nullptr;
  QAction* mnuPersonFixed = nullptr;
  QAction* mnuPricePerPerson = nullptr;  // the price column remembered per person
  QAction* mnuaddr = nullptr;  // a sale prints the buyer's address
  QAction* mnuNoBalance = nullptr;  // no balance lines under invoices
  QAction* mnuAutomaticEntry = nullptr;
  QAction* radrooz = nullptr;
  QAction* radmiyangeen = nullptr;
  QAction* radnochange = nullptr;
  // The article tools and the review of the person.
  InvoiceArticleTools* tools = nullptr;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class InvoiceArticleTools;
  QString boxBeforeKey_;  // the person or article box's text before the key being typed
  void buildHeader(class QVBoxLayout* page);
  void buildEntry(QVBoxLayout* page);
  void buildRightPanel(class QHBoxLayout* body);
  void buildMenus();
  void buildPrintTools();
  QList<int> printedWidths() const;
  void closeCustomerDisplay();
  void applyKind();
  void loadPersonList();
  // `keepEntry`: a refresh while an article is being entered keeps it.
  void loadArticleList(bool keepEntry = false);
  void loadGroups();
  // Entering the article box with the price column chosen per person: the
  // column remembered for the person, else the price-column box to choose it.
  void personPriceColumn();
  // The article's buy price per first unit, for a user who sees the profit.
  void showBuyPrice();
  // Leaving the person, article and number boxes.
  void personEntered();
  // `before`: what the box held before the key that opened the picker; a
  // cancelled picker leaves it there.
  void openPersonPicker(const QString& typed, const QString& before);
  void articleEntered();
  void openGoodsSearch(const QString& typed, const QString& before = QString());
  bool newArticle(const QString& name, const QString& warehouse);
  void pickArticleRow(const ArticleRow& row);
  // Empties the article box and forgets the article picked, after a row is added.
  void clearArticleBox();
  // Adds the entered article as a row (Enter in the price box); false when
  // none was added or merged (the focus is then on the box to mend).
  bool addEntryRow();
  // A settlement begins: a complete row still in the entry line is added as
  // Enter adds it; one that lacks a value stops the settlement with a message
  // and the focus on that box. False when the settlement must not go on.
  bool takeEntryLine();
  bool numberLeft();
  void unitChanged(int unit);
  void priceKey();
  void percentOfInvoice();
  void focusBox(EntryFocus focus);
  void rowsChanged();
  // The wage of a row just added or merged; false (after the message) when
  // its percent is missing, the row then taken back.
  bool rowWageAfterEntry(const RowEntryResult& r, const std::vector<InvoiceLine>& before);
  InvoiceDraft draft() const;
  SaveChoices choices() const;
  StockPriceRule stockPriceRule() const;
  void rowDiscountMenuChanged(QAction* changed);
  bool enterMovesOn(QObject* watched, QKeyEvent* key);

  Database& db_;
  Database* prefDb_ = nullptr;
  InvoiceRows rows_;
  InvoiceOptions options_;
  InvoiceWindowPrefs prefs_;
  ArticleEntry article_;
  ArticleBoxes boxes_;
  QWidget* lastedt_ = nullptr;
  QAction* mnuDiscountPercent_ = nullptr;
  QAction* mnuDiscountAmount_ = nullptr;
  QAction* mnuDiscountAuto_ = nullptr;
  bool autoRowsDisabled_ = false;
  bool onlyGrids_ = false;  // Pref_Mng C_ONLY_LOAD_GRIDS: no lists in the boxes, the pickers find everything
  bool update_ = false;  // goods changed elsewhere: the article list is read again
  ChangeSubscription changes_;
  // The window's own keys (key and modifiers combined) and what they run.
  QMap<int, std::function<void()>> windowKeys_;
  bool settling_ = false;
  // The quantity of the article picked was typed or confirmed with Enter; the
  // stock the box offers at the pick is not taken as typed.
  bool quantityGiven_ = false;
  Settlement storedLines_{SettlementDirection::Received};
  bool viewOnly_ = false;
  bool savedChange_ = false;
  QList<SettlementLine> storedSettlement_;  // the stored invoice's lines as saved, for its reprint
};
