// The windows of the whole program as a user meets them: every caption of the
// main window's actions (with every subsystem installed) and of every dialog
// drawn with its Persian letters joined, the access keys still working, the
// program's own icon on child windows and Qt's own texts in Persian.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTest>

#include "app/installers.h"
#include "banking/ui/bank_accounts_window.h"
#include "banking/ui/bank_info_dialog.h"
#include "banking/ui/cheque_dialog.h"
#include "banking/ui/cheque_filter_dialog.h"
#include "banking/ui/cheque_register_window.h"
#include "banking/ui/cheque_reminder_window.h"
#include "banking/ui/fund_transfer_dialog.h"
#include "banking/ui/opening_cheques_window.h"
#include "banking/ui/paid_transfer_dialog.h"
#include "banking/ui/quick_transfer_dialog.h"
#include "banking/ui/transfer_dialog.h"
#include "banking/ui/voucher_dialog.h"
#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "expenses/ui/expense_entry_window.h"
#include "expenses/ui/expense_filter_dialog.h"
#include "fiscal/ui/archive_window.h"
#include "fiscal/ui/backup_window.h"
#include "fiscal/ui/compaction_window.h"
#include "expenses/ui/expense_list_window.h"
#include "expenses/ui/expense_types_window.h"
#include "fiscal/ui/container_window.h"
#include "fiscal/ui/new_year_hint_window.h"
#include "fiscal/ui/new_year_window.h"
#include "books/tax_state.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/captions.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_range_dialog.h"
#include "foundation/ui/dialog_box.h"
#include "foundation/ui/dialog_buttons.h"
#include "foundation/ui/input_box.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/program_look.h"
#include "goods/goods_search.h"
#include "goods/goods_texts.h"
#include "goods/ui/bulk_price_dialog.h"
#include "goods/ui/consumer_price_window.h"
#include "goods/ui/goods_filter_dialog.h"
#include "goods/ui/goods_import_dialog.h"
#include "goods/ui/goods_item_dialog.h"
#include "goods/ui/goods_list_window.h"
#include "goods/ui/goods_search_dialog.h"
#include "goods/ui/goods_transfer_dialog.h"
#include "goods/ui/kitchen_window.h"
#include "goods/ui/price_check_window.h"
#include "groups/ui/groups_window.h"
#include "persons/person_texts.h"
#include "persons/ui/owner_info_dialog.h"
#include "persons/ui/person_accounts_window.h"
#include "persons/ui/person_dialog.h"
#include "persons/ui/person_import_dialog.h"
#include "invoicing/ui/article_choice_dialog.h"
#include "invoicing/ui/card_terminal_dialog.h"
#include "invoicing/ui/installment_book_window.h"
#include "invoicing/ui/customer_display_window.h"
#include "invoicing/ui/extra_footer_dialog.h"
#include "invoicing/ui/interest_calculator_dialog.h"
#include "invoicing/ui/invoice_line_list_window.h"
#include "invoicing/ui/invoice_list_window.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoice_line_filter_dialog.h"
#include "invoicing/ui/invoice_list_filter_dialog.h"
#include "invoicing/ui/marketer_percents_window.h"
#include "invoicing/ui/marketer_report_window.h"
#include "invoicing/ui/row_change_dialog.h"
#include "invoicing/ui/settlement_window.h"
#include "persons/ui/person_picker_dialog.h"
#include "persons/ui/person_transfer_dialog.h"
#include "persons/ui/persons_filter_dialog.h"
#include "persons/ui/persons_list_window.h"
#include "persons/ui/statement_window.h"
#include "persons/ui/tax_identity_dialog.h"
#include "construction/deal_payment_entry.h"
#include "construction/ui/deal_settlement_dialog.h"
#include "construction/ui/hub_filter_dialogs.h"
#include "construction/ui/land_deal_window.h"
#include "construction/ui/land_division_window.h"
#include "construction/ui/land_settlement_dialog.h"
#include "construction/ui/materials_deal_window.h"
#include "construction/ui/materials_transfer_window.h"
#include "construction/ui/partners_window.h"
#include "construction/ui/profit_window.h"
#include "construction/ui/project_dialogs.h"
#include "construction/ui/project_drilldown_window.h"
#include "construction/ui/project_expense_window.h"
#include "construction/ui/project_hub_window.h"
#include "construction/ui/project_list_windows.h"
#include "construction/ui/projects_window.h"
#include "construction/ui/unit_invoice_window.h"
#include "printing/ui/column_chooser_dialog.h"
#include "printing/ui/excel_export_dialog.h"
#include "printing/ui/paper_size_dialog.h"
#include "reports/ui/chart_window.h"
#include "reports/ui/profit_loss_window.h"
#include "reports/ui/report_page.h"
#include "reports/ui/reports_hub.h"
#include "reports/ui/restaurant_windows.h"
#include "reports/ui/older_tax_export_window.h"
#include "reports/ui/tax_export_window.h"
#include "reports/ui/tax_parties_windows.h"
#include "reports/ui/tax_report_switch_dialog.h"
#include "reports/ui/vat_report_windows.h"
#include "reports/ui/vat_goods_window.h"
#include "reports/ui/vat_settings_dialog.h"
#include "shell/app_services.h"
#include "shell/help.h"
#include "shell/connections.h"
#include "shell/ui/about_window.h"
#include "shell/ui/balance_alarm_window.h"
#include "shell/ui/db_update_prompt_window.h"
#include "shell/ui/feedback_window.h"
#include "shell/ui/sms_member_windows.h"
#include "shell/ui/sms_send_window.h"
#include "shell/ui/ledger_upload_window.h"
#include "shell/ui/news_window.h"
#include "shell/ui/update_windows.h"
#include "shell/ui/help_window.h"
#include "shell/ui/login_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/main_window_fixture.h"
#include "shell/ui/shell_actions.h"
#include "photo/ui/consumables_dialog.h"
#include "photo/ui/consumables_register_window.h"
#include "photo/ui/photo_article_dialog.h"
#include "photo/ui/quick_pay_dialog.h"
#include "photo/ui/receipt_lines_window.h"
#include "photo/ui/receipt_list_window.h"
#include "photo/ui/receipt_picture_dialog.h"
#include "photo/ui/receipt_search_dialog.h"
#include "photo/ui/receipt_settlement_dialog.h"
#include "photo/ui/personnel_receipt_window.h"
#include "photo/ui/service_receipt_window.h"
#include "photo/ui/studio_report_window.h"
#include "shell/ui/preferences_window.h"
#include "shell/ui/query_window.h"
#include "shell/ui/wizard_window.h"
#include "shell/ui/yeh_kaf_window.h"
#include "shell/users.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/ui/caption_check.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

// Gives each test a main window as the administrator sees it: logged in, subsystems installed,
// actions placed in the menus and the edition's layout applied. The tests then build further
// windows on the same database connections. It sets no edition itself, unlike the photo-studio and
// construction fixtures further down.
class WindowsLook : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the lines
    // below would go on with a window and connections that may not have been made.
    if (IsSkipped()) return;
    logInAs(sessiontext::administrator());
    // The order matters: the subsystems are installed first, so that the actions they make exist
    // when placeInMenus runs, and the edition's layout is applied last, to a main window that
    // already has its menus filled.
    installSubsystems(mainWindow());
    form->shellActions()->placeInMenus();
    form->applyEditionLayout();
  }
  void TearDown() override {
    // The search set is reached through shared(), so it does not belong to this fixture and would
    // outlast the test. It is closed while the base fixture's connections still stand, hence
    // before the base TearDown.
    GoodsSearchSet::shared().close();
    MainWindowFixture::TearDown();
  }
  // Made anew at each call, so it carries the user logged in at that moment. It dereferences the
  // main connection, so it may be called only after SetUp has run through without a skip.
  PostingContext ctx() { return PostingContext{*connections.adc, Session::instance().currentUser(), QString()}; }

};

// Takes a pointer to a window. splitCaptions returns the captions that fail the check, and
// comparing that list with an empty one makes a failure print the captions themselves, with the
// argument's text after them. As EXPECT and not ASSERT, one bad window doesn't stop the tour.
// Being a macro, it reports the line of the window concerned.
#define EXPECT_JOINED(window) EXPECT_EQ(splitCaptions(window), QStringList()) << #window

// One long tour: build a window, bring it into a state, check its captions, go on. A window whose
// captions change with its mode is checked again after each change. Windows declared straight in
// the body live until the test ends and go in reverse order, so a window that uses an earlier one
// never outlives it; keep that order when adding to the list.
TEST_P(WindowsLook, EveryCaptionOfTheProgramIsDrawnJoined) {
  // The main window: its menus, its toolbar and every action any subsystem made.
  EXPECT_JOINED(form.get());
  // With no actions on the main window the check above would have little to look at and could pass
  // for that reason.
  ASSERT_FALSE(form->actions().isEmpty());

  // Every dialog the program has, as it opens.
  for (int bits : {MB_OK | MB_CANCEL | MB_YES | MB_NO | MB_RETRY | MB_ALL}) {
    // The braces hold a single value, the flags joined with |, so the loop runs once and one box
    // is asked for all these buttons together. A further comma-separated value would add a second
    // round.
    MessageBox box({QLatin1Char('i'), QStringLiteral("c"), QStringLiteral("t"), 10, bits});
    EXPECT_JOINED(&box);
    DialogBox dlg(DlgRequest{1, QStringLiteral("c"), QStringLiteral("t"), bits});
    EXPECT_JOINED(&dlg);
  }
  // Each format makes its own box; the other fields of the request keep their defaults.
  for (int format : {stext, snum_sprator, starikh, spasswprdtext}) {
    InputBoxRequest r;
    r.format = format;
    InputBox box(r);
    EXPECT_JOINED(&box);
  }
  DateRangeDialog range(true);
  EXPECT_JOINED(&range);
  Database& db = *connections.adc;
  // Stays alive to the end of the test: the column chooser and the Excel dialog below work on its
  // view, and the popup menu check at the end uses it again.
  GoodsListWindow list(db, connections.adc_pref.get());
  EXPECT_JOINED(&list);
  EXPECT_JOINED(list.filterDialog());
  ColumnChooserDialog columns(list.view());
  EXPECT_JOINED(&columns);
  ExcelExportDialog excel(list.view());
  EXPECT_JOINED(&excel);
  GoodsItemDialog item(ctx(), 2);
  // The same dialog serves for a new item and for a changed one. It is checked after each prepare
  // call, since captions set by the second would not be seen by the first check.
  item.prepareNew();
  EXPECT_JOINED(&item);
  item.prepareChange(GoodsChangeOpening{});
  EXPECT_JOINED(&item);
  GoodsSearchDialog picker(db);
  EXPECT_JOINED(&picker);
  GoodsTransferDialog transfer(ctx(), GoodsRow{}, {});
  EXPECT_JOINED(&transfer);
  // The dialog asks this function for the chosen goods; an empty list means that nothing is
  // chosen, which is enough to look at its captions.
  BulkPriceDialog prices(db, [] { return QList<qint64>(); }, true);
  EXPECT_JOINED(&prices);
  GroupsWindow groups(ctx(), GroupKind::Goods, true);
  EXPECT_JOINED(&groups);
  PersonPickerDialog person(db);
  EXPECT_JOINED(&person);
  BankAccountsWindow banks(db);
  EXPECT_JOINED(&banks);
  BankInfoDialog bankInfo(ctx());
  EXPECT_JOINED(&bankInfo);
  // The factory hands over a raw pointer, so the unique_ptr takes ownership and deletes the dialog
  // when the test ends.
  std::unique_ptr<FundTransferDialog> fundTransfer(FundTransferDialog::createAddition(db, 1, QStringLiteral("b")));
  EXPECT_JOINED(fundTransfer.get());
  QuickTransferDialog quick(ctx());
  EXPECT_JOINED(&quick);
  StatementBook book;
  book.person = QStringLiteral("p");
  // Both modes of the voucher dialog are opened on a voucher of the same person; each dialog goes
  // at the end of its round.
  for (VoucherDialog::Mode mode : {VoucherDialog::Mode::Entry, VoucherDialog::Mode::Settlement}) {
    Voucher v;
    v.book = book;
    VoucherDialog voucher(ctx(), v, mode, false);
    EXPECT_JOINED(&voucher);
  }
  for (bool fromBank : {false, true}) {
    PaidTransfer t;
    t.book = book;
    t.fromBankAccount = fromBank;
    PaidTransferDialog paid(ctx(), t, PaidTransferDialog::Mode::Entry, false);
    EXPECT_JOINED(&paid);
  }
  for (int mode : {kChequePay, kChequeReceive}) {
    ChequeDialog cheque(ctx(), mode, book);
    EXPECT_JOINED(&cheque);
  }
  TransferDialog received(ctx(), kTransferReceive, book);
  EXPECT_JOINED(&received);
  // One dialog for each tab number, from 0 to kChequeTabCount - 1, so a tab added by raising the
  // count is checked without a change here.
  for (int tab = 0; tab < kChequeTabCount; ++tab) {
    ChequeFilterDialog filter(db, connections.adc_pref.get(), tab);
    EXPECT_JOINED(&filter);
  }
  ChequeRegisterWindow cheques(*form);
  EXPECT_JOINED(&cheques);
  ChequeReminderWindow reminder(db);
  EXPECT_JOINED(&reminder);
  OpeningChequesWindow openingCheques(ctx());
  EXPECT_JOINED(&openingCheques);
  // Both directions are opened, and the filter dialog is checked on its own besides the list that
  // provides it.
  for (int direction : {0, 1}) {
    ExpenseListWindow expenses(db, connections.adc_pref.get(), direction);
    EXPECT_JOINED(&expenses);
    EXPECT_JOINED(expenses.filterDialog());
  }
  for (int direction : {0, 1}) {
    ExpenseEntryWindow entry(db, direction);
    EXPECT_JOINED(&entry);
    // A second look with the custom payment part switched on, as the first check saw the window
    // only as it opens.
    entry.showCustomPay(true);
    EXPECT_JOINED(&entry);
  }
  // Walks the enum by number, from 0 up to and including InvoiceLines. This relies on the values
  // being consecutive and on InvoiceLines being the last one: a kind added after it would not be
  // visited until the bound is moved.
  for (int kind = 0; kind <= static_cast<int>(ArchiveKind::InvoiceLines); ++kind) {
    ArchiveWindow archive(*form, static_cast<ArchiveKind>(kind), nullptr);
    EXPECT_JOINED(&archive);
    EXPECT_JOINED(archive.filterDialog());
  }
  ExpenseTypesWindow expenseTypes(ctx());
  EXPECT_JOINED(&expenseTypes);
  BackupWindow backup(db);
  EXPECT_JOINED(&backup);
  ContainerWindow container(db, ContainerWindow::Mode::Restore);
  EXPECT_JOINED(&container);
  CompactionWindow compaction(db);
  EXPECT_JOINED(&compaction);
  // getActiveYearId answers "-1" when no year is active. Only then is the year 1403 made, so that
  // the new-year windows below open on a database with a fiscal year and an existing one is left
  // as it is.
  if (FiscalYearGuard::getActiveYearId(db) == QLatin1String("-1"))
    FiscalYearGuard::createYear(db, QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
  NewYearWindow newYear(db);
  EXPECT_JOINED(&newYear);
  NewYearHintWindow newYearHint(db);
  EXPECT_JOINED(&newYearHint);
  // Changes the hint window to its corrections, whose captions the check just before could not
  // cover.
  newYearHint.showCorrections();
  EXPECT_JOINED(&newYearHint);
  NoNewYearHintWarning noNewYearHint;
  EXPECT_JOINED(&noNewYearHint);
  PersonsListWindow persons(db, connections.adc_pref.get(), PersonBook::persons());
  EXPECT_JOINED(&persons);
  EXPECT_JOINED(persons.filterDialog());
  PersonDialog personWindow(ctx(), PersonBook::persons());
  // Checked twice, first prepared for a new person with the caption for that, then for a change
  // with an empty PickedPerson; the second prepare call works on the dialog the first has already
  // set up.
  personWindow.prepareNew(persontext::newPersonCaption(), QStringLiteral("2"), QString(), true);
  EXPECT_JOINED(&personWindow);
  personWindow.prepareChange(PickedPerson{});
  EXPECT_JOINED(&personWindow);
  TaxIdentityDialog taxIdentity(db, std::nullopt, QStringLiteral("-1"), QStringLiteral("p"), QString());
  EXPECT_JOINED(&taxIdentity);
  OwnerInfoDialog owner(db);
  EXPECT_JOINED(&owner);
  PaperSizeDialog paper(PaperSize{});
  EXPECT_JOINED(&paper);
  PersonTransferDialog toAccount(ctx());
  toAccount.prepareNew(StatementBook{}, false);
  EXPECT_JOINED(&toAccount);
  toAccount.prepareChange(TransferToOpen{});
  EXPECT_JOINED(&toAccount);
  PersonAccountsWindow accounts(db);
  EXPECT_JOINED(&accounts);
  PersonAccountDialog account(db);
  EXPECT_JOINED(&account);
  PersonImportDialog personsImport(ctx());
  EXPECT_JOINED(&personsImport);
  // Calls the button's handler directly instead of clicking, so that what the button changes in
  // the dialog is checked as well.
  personsImport.btnAdvClick();
  EXPECT_JOINED(&personsImport);
  LoginDialog login(*users, dir.filePath(QStringLiteral("pictures")));
  EXPECT_JOINED(&login);
  PreferencesWindow preferences(db, *connections.adc_pref, *users, false);
  EXPECT_JOINED(&preferences);
  // create returns an owning pointer, kept in a variable so that the dialog lives past the check.
  auto cardPayment = CardTerminalDialog::create(1, QStringLiteral("1000"), QStringLiteral("1"), nullptr);
  EXPECT_JOINED(cardPayment.get());
  PriceCheckWindow priceCheck(db, QStringLiteral("1"));
  EXPECT_JOINED(&priceCheck);
  ConsumerPriceWindow consumerPrices(db);
  EXPECT_JOINED(&consumerPrices);
  ConsumablesDialog consumables(db, QLatin1Char('a'));
  EXPECT_JOINED(&consumables);
  ReceiptPictureDialog receiptPicture(db, ReceiptPicture{});
  EXPECT_JOINED(&receiptPicture);
  // A QImage made from a size and a format has undefined pixels, so it is filled before the viewer
  // gets it.
  QImage viewed(40, 30, QImage::Format_RGB32);
  viewed.fill(Qt::gray);
  PictureViewer viewer(viewed);
  EXPECT_JOINED(&viewer);
  ConsumablesRegisterWindow consumablesRegister(*form);
  EXPECT_JOINED(&consumablesRegister);
  ReceiptLinesWindow receiptLines(*form);
  EXPECT_JOINED(&receiptLines);
  ReceiptLineSearchDialog receiptLineSearch(db, ReceiptLineChoices{});
  EXPECT_JOINED(&receiptLineSearch);
  StudioReportWindow studioReport(db);
  // The window is an object on the stack. Were it to delete itself on close, the delete would hit
  // memory that was never allocated with new, so the attribute is turned off before anything can
  // close it.
  studioReport.setAttribute(Qt::WA_DeleteOnClose, false);
  studioReport.load(std::nullopt);
  EXPECT_JOINED(&studioReport);
  ReceiptSettlementDialog photoSettlement(db, PhotoSettlementRequest{});
  EXPECT_JOINED(&photoSettlement);
  PhotoQuickPayDialog photoQuickPay(db, QString(), 0);
  EXPECT_JOINED(&photoQuickPay);
  ReceiptListWindow receiptList(*form);
  EXPECT_JOINED(&receiptList);
  ReceiptSearchDialog receiptSearch(receiptSearchPreset(QStringLiteral("1403/06/15")));
  EXPECT_JOINED(&receiptSearch);
  PhotoArticleDialog photoArticle(ctx(), 2);
  EXPECT_JOINED(&photoArticle);
  ServiceReceiptWindow serviceReceipt(db);
  EXPECT_JOINED(&serviceReceipt);
  PersonnelReceiptWindow personnelReceipt(db);
  EXPECT_JOINED(&personnelReceipt);
  QueryWindow query(db, false);
  EXPECT_JOINED(&query);
  WizardWindow wizard(db, false, QString());
  EXPECT_JOINED(&wizard);
  for (bool photo : {false, true}) {
    AboutWindow about(photo);
    EXPECT_JOINED(&about);
  }
  BalanceAlarmWindow alarm;
  // Findings made by hand, one bank and a cash sum of -1 with cashShown set, so that the window is
  // checked with something to tell and not only in its empty state.
  BalanceAlarmFindings found;
  found.banks << AlarmBank{1, QStringLiteral("ملت"), QStringLiteral("11-2"), 0};
  found.cashShown = true;
  found.cash = -1;
  alarm.fill(found);
  EXPECT_JOINED(&alarm);
  HelpWindow help;
  EXPECT_JOINED(&help);
  // The window is given a function that only answers true, so calling it would update nothing.
  DbUpdatePromptWindow update([] { return true; });
  EXPECT_JOINED(&update);
  YehKafWindow letters(db, dir.path(), YehKafOptions{});
  EXPECT_JOINED(&letters);
  InvoiceListWindow invoices(db, connections.adc_pref.get(), nullptr);
  EXPECT_JOINED(&invoices);
  EXPECT_JOINED(invoices.filterDialog());
  InvoiceLineListWindow lines(db, connections.adc_pref.get(), nullptr);
  EXPECT_JOINED(&lines);
  EXPECT_JOINED(lines.filterDialog());
  // This invoice is used by the row, footer and display windows below, which take it by reference
  // or address; it is declared before them and so outlives them.
  InvoiceWindow sale(db, InvoiceKind::Sale, DocNew);
  InvoiceLine row;
  row.name = QStringLiteral("چای");
  row.unit = QStringLiteral("عدد");
  row.quantity = 1;
  // RowChangeDialog is opened on row 0, so the invoice must have a row before the dialog is made.
  // The same line is used again further down for the settlement window.
  sale.rows().append(row);
  RowChangeDialog change(db, sale, 0);
  EXPECT_JOINED(&change);
  // The footer dialog gets the address of this flag, so the flag has to live at least as long as
  // the dialog.
  bool alwaysAsk = false;
  ExtraFooterDialog footer(QStringLiteral("f"), &alwaysAsk, &sale);
  EXPECT_JOINED(&footer);
  // Round brackets are needed here: they make a list of kPrintedColumns entries, each 60. With
  // braces it would be a list of just two numbers, kPrintedColumns and 60.
  CustomerDisplayWindow display(QList<int>(kPrintedColumns, 60), &sale);
  EXPECT_JOINED(&display);
  MarketerPercentsWindow percents(db, 4);
  EXPECT_JOINED(&percents);
  DownloadUpdateWindow download;
  EXPECT_JOINED(&download);
  InstallUpdateWindow install;
  EXPECT_JOINED(&install);
  FeedbackWindow feedback(false, true);
  EXPECT_JOINED(&feedback);
  NewsWindow news(PromotionInfo{});
  EXPECT_JOINED(&news);
  // This window and the SMS window on the next line come from accessors and not from a constructor
  // here, so the test doesn't own them and must not delete them.
  EXPECT_JOINED(LedgerUploadWindow::getInstance(db));
  EXPECT_JOINED(&SmsSendWindow::shared(form.get()));
  SmsMembersWindow smsMembers(db);
  EXPECT_JOINED(&smsMembers);
  SmsListsDialog smsLists(db);
  EXPECT_JOINED(&smsLists);
  // Works on the model of the members window above, which therefore has to stay alive; -1 stands
  // in the place of a row number, so no existing row is named.
  SmsMemberDialog smsMember(db, smsMembers.model(), -1);
  EXPECT_JOINED(&smsMember);
  for (bool forOne : {false, true}) {
    GroupPercentDialog groupPercent(db, forOne);
    EXPECT_JOINED(&groupPercent);
  }
  MarketerInvoicesWindow marketerInvoices(db);
  EXPECT_JOINED(&marketerInvoices);
  MarketerGoodsWindow marketerGoods(db);
  EXPECT_JOINED(&marketerGoods);
  MarketerReportChoiceDialog marketerChoice(db, MarketerReportChoices{});
  EXPECT_JOINED(&marketerChoice);
  InstallmentBookWindow installmentBook(db);
  EXPECT_JOINED(&installmentBook);
  // Opened here with an empty second text and further down with a caption that carries an access
  // key, so that the dialog is checked in both forms.
  InterestCalculatorDialog calculator(1000, QString());
  EXPECT_JOINED(&calculator);
  ArticleRow milk;
  milk.cod = 1;
  milk.kala = QStringLiteral("شیر");
  milk.anbarnum = QStringLiteral("1");
  // The same article twice gives the dialog two entries to choose from.
  ArticleChoiceDialog articleChoice({milk, milk});
  EXPECT_JOINED(&articleChoice);
  InterestCalculatorDialog rowCalculator(1000, QStringLiteral("&ثبت ردیف در فاکتور"));
  EXPECT_JOINED(&rowCalculator);
  // A request with a defined person and one invoice line, so that the settlement window opens with
  // content and not on an empty request.
  SettlementRequest settle;
  settle.person = QStringLiteral("علی");
  settle.personCode = QStringLiteral("1");
  settle.personDefined = true;
  settle.rows.push_back(row);
  SettlementWindow settlement(db, settle);
  EXPECT_JOINED(&settlement);
  ProfitLossWindow profitLoss(db);
  EXPECT_JOINED(&profitLoss);
  ReportPage reportPage(db, 4, nullptr);
  EXPECT_JOINED(&reportPage);
  MonthlyReport monthly;
  monthly.rows << ReportRow{QStringLiteral("فروردین ماه1403"), 10};
  ChartWindow chart(monthly, QStringLiteral("x"), true, true);
  // The handler is called before the check, so that captions it sets are included. The data is a
  // single month with the value 10.
  chart.btnchartClick();
  EXPECT_JOINED(&chart);
  ReportsHub hub(*form);
  EXPECT_JOINED(&hub);
  {
    // The enclosing block limits the scripted messages to the tax windows: they take effect here
    // and end with the closing brace, so a message raised by a later window isn't caught by them.
    ScriptedMessages vatMessages;  // the year without rates is told about
    VatSettingsDialog vatSettings(db);
    EXPECT_JOINED(&vatSettings);
    VatTermsDialog vatTerms;
    EXPECT_JOINED(&vatTerms);
    VatGoodsWindow vatGoods(db);
    EXPECT_JOINED(&vatGoods);
    TaxReportSwitchDialog taxSwitch(db);
    EXPECT_JOINED(&taxSwitch);
    // Both sides of the report are opened in its two forms, by type for a period of one month and
    // per row without a period.
    for (VatReportSide side : {VatReportSide::Sales, VatReportSide::Purchases}) {
      VatTypeReportWindow byType(db, side, QStringLiteral("1403/01/01"), QStringLiteral("1403/01/31"));
      EXPECT_JOINED(&byType);
      Vat3ReportWindow perRow(db, side);
      EXPECT_JOINED(&perRow);
    }
    // Made with new because this window deletes itself when closed; as a stack object it would be
    // destroyed twice. close() is thus its clean-up, and the pointer must not be used after it.
    // The next window is handled in the same way.
    auto* mandatory = new MandatoryPartiesWindow(db, QString(), QString());
    EXPECT_JOINED(mandatory);
    mandatory->close();
    auto* parties = new TaxPartiesWindow(db);
    EXPECT_JOINED(parties);
    parties->close();
    TaxExportWindow taxExport(db);
    EXPECT_JOINED(&taxExport);
    OlderTaxExportWindow olderTaxExport(db);
    EXPECT_JOINED(&olderTaxExport);
    // Season 0 of the year 1403 goes with the title for spring, so the seasons are counted from 0.
    TaxSummaryDialog taxSummary(db, seasonPeriod(QStringLiteral("1403"), 0), QStringLiteral("بهار"));
    EXPECT_JOINED(&taxSummary);
  }
  GoodsImportDialog goodsImport(ctx());
  EXPECT_JOINED(&goodsImport);
  // As with the persons' import, the dialog is looked at again after the button's handler has run.
  goodsImport.btnAdvClick();
  EXPECT_JOINED(&goodsImport);
  for (KitchenBook book : {KitchenBook::Transfers, KitchenBook::Waste}) {
    KitchenWindow kitchen(db, book);
    EXPECT_JOINED(&kitchen);
    RestaurantReportWindow restaurantReport(db, book);
    EXPECT_JOINED(&restaurantReport);
  }
  RestaurantProfitDialog restaurantProfit(db);
  EXPECT_JOINED(&restaurantProfit);

  // The goods list's popup menu, as it opens.
  QStringList popupSplits;
  // Tells whether a menu was really met. Without it, a popup that never opened would leave
  // popupSplits empty and the last check would pass for nothing.
  bool popupSeen = false;
  // Must be set before the signal is emitted: the menu runs its own event loop, so the emit
  // returns only once the menu is closed. That is why the captions are read and the menu closed in
  // here; without the close the test would hang.
  onNextModal([&](QWidget* popup) {
    popupSeen = qobject_cast<QMenu*>(popup) != nullptr;
    popupSplits = splitCaptions(popup);
    popup->close();
  });
  // The signal is emitted by hand, so the list needs neither to be shown nor to receive a real
  // right click.
  emit list.view()->customContextMenuRequested(QPoint(5, 5));
  EXPECT_TRUE(popupSeen);
  EXPECT_EQ(popupSplits, QStringList());
}

// What the help pages name between «» is on the screen: a menu, an item, a
// button or window of the program (or the administrator's name). The pages of
// the photo-studio and construction editions are read against that edition's
// windows.
QSet<QString> shownIn(const QList<QWidget*>& windows) {
  // Collects the names into a set, which makes repeated captions harmless. It starts with three
  // texts that are accepted whatever the windows hold. Apart from the window titles, captions are
  // stored without their access key mark, because the pages cite them as they are read: "&Save" on
  // a button is found as "Save".
  QSet<QString> shown{sessiontext::administrator(), words::goodsServices(), words::goodsFirstGroup()};
  for (QWidget* window : windows) {
    shown << window->windowTitle();
    // findChildren goes through the whole object tree and takes no account of visibility, so a
    // caption on a hidden button or an unopened tab counts as shown. Only table columns are tested
    // for being hidden.
    for (QAction* a : window->findChildren<QAction*>()) shown << captionWithoutMnemonic(a->text());
    for (QMenu* m : window->findChildren<QMenu*>()) shown << captionWithoutMnemonic(m->title());
    // A button's caption on two lines is named by either line.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
      shown << captionWithoutMnemonic(b->text());
      // A button reading "A", line break, "B" therefore adds three names: the whole text, "A" and
      // "B". For a caption on one line this adds the same name again, which the set ignores.
      for (const QString& line : b->text().split(QLatin1Char('\n'))) shown << captionWithoutMnemonic(line);
    }
    for (QLabel* l : window->findChildren<QLabel*>()) shown << captionWithoutMnemonic(l->text());
    for (QTableView* t : window->findChildren<QTableView*>()) {
      const QAbstractItemModel* m = t->model();
      // A table view without a model is passed over by the test of m. Column headers carry no
      // access key, so they are taken as they stand.
      for (int c = 0; m && c < m->columnCount(); ++c)
        if (!t->isColumnHidden(c)) shown << m->headerData(c, Qt::Horizontal).toString();
    }
  }
  return shown;
}

// Gives each page exactly one edition, so each page is read by one of the three help tests. The
// match on "hoto" takes both "Photo" and "photo"; the construction page must match its whole name,
// and a page that fits neither falls to the general edition. A new page for a special edition
// therefore has to be recognised here, or it is checked against the wrong windows.
Edition pageEdition(const QString& topic) {
  if (topic.contains(QLatin1String("hoto"))) return Edition::PhotoStudio;
  if (topic == QLatin1String("hlp_construction")) return Edition::Construction;
  return Edition::General;
}

// The names the pages of `edition` cite that are not in `shown`; `names`
// counts the cited ones.
QStringList namesNotShown(Edition edition, const QSet<QString>& shown, int* names) {
  // Takes at least one character up to the nearest closing mark, so «A» and «B» in one sentence
  // give two names and not one long one. The expression is static and so compiled only once.
  static const QRegularExpression named(QStringLiteral("«([^»]+)»"));
  QStringList missing;
  const QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.htm")});
  // No pages would mean no missing names, and the callers' main check would pass without having
  // read anything. EXPECT is used throughout this function since the ASSERT macros return without
  // a value, which a function returning a list doesn't allow.
  EXPECT_FALSE(pages.isEmpty());
  for (const QString& file : pages) {
    // Cuts off ".htm", four characters: "hlp_construction.htm" becomes "hlp_construction", the
    // form that pageEdition and helpPageUrl take.
    const QString topic = file.chopped(4);
    if (pageEdition(topic) != edition) continue;
    const QUrl url = helpPageUrl(topic);
    EXPECT_FALSE(url.isEmpty()) << topic.toStdString();
    // QFile doesn't open qrc addresses but does open resource paths that begin with a colon, so a
    // url path of /help/a.htm is read as :/help/a.htm.
    QFile page(QLatin1Char(':') + url.path());
    EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << topic.toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    // The counter goes up for every citation, found or missing, and repeated ones count again. It
    // is only added to, so the caller has to start it at 0.
    for (auto it = named.globalMatch(html); it.hasNext(); ++*names) {
      const QString name = it.next().captured(1);
      // The comparison is exact, including spaces and letter forms, so a page must write a name
      // just as the window does. The topic is put in front so that a failure tells which page to
      // look at.
      if (!shown.contains(name)) missing << topic + QStringLiteral(": ") + name;
    }
  }
  return missing;
}

// Builds the windows the general pages speak of, gathers pointers to them in one list and only
// then collects their captions. Each window must therefore stay alive until shownIn has run, which
// is why none is a local of an inner block. A page that cites a new window needs that window added
// here.
TEST_P(WindowsLook, HelpNamesOnlyWhatThereIs) {
  ASSERT_FALSE(helpPageUrl(helpIndexTopic()).isEmpty());  // the pages are loaded
  Database& db = *connections.adc;
  GoodsListWindow list(db, connections.adc_pref.get());
  GoodsSearchDialog picker(db);
  BankAccountsWindow banks(db);
  ChequeRegisterWindow cheques(*form);
  QList<QWidget*> windows{form.get(), &list, list.filterDialog(), &picker, &banks, &cheques};
  // Keeps the dialogs made in the loop alive after it; as locals of the loop they would be gone
  // while their pointers still stood in the list. Owning them by pointer also keeps their
  // addresses when the vector grows.
  std::vector<std::unique_ptr<ChequeFilterDialog>> chequeFilters;
  for (int tab = 0; tab < kChequeTabCount; ++tab) {
    chequeFilters.push_back(std::make_unique<ChequeFilterDialog>(db, connections.adc_pref.get(), tab));
    windows << chequeFilters.back().get();
  }
  StatementBook book;
  ChequeDialog cheque(ctx(), kChequeReceive, book);
  TransferDialog transfer(ctx(), kTransferReceive, book);
  PersonsListWindow persons(db, connections.adc_pref.get(), PersonBook::persons());
  PersonDialog personWindow(ctx(), PersonBook::persons());
  personWindow.prepareNew(persontext::newPersonCaption(), QStringLiteral("2"), QString(), true);
  PersonPickerDialog personPicker(db);
  // Puts the picker into its picking mode before its captions are collected, so that a page may
  // cite what that mode shows.
  personPicker.setPickingMode();
  book.person = QStringLiteral("ali");
  StatementWindow statement(db, connections.adc_pref.get(), book);
  InvoiceWindow sale(db, InvoiceKind::Sale, DocNew);
  InvoiceLineListWindow lines(db, connections.adc_pref.get(), nullptr);
  auto cardPayment = CardTerminalDialog::create(1, QStringLiteral("1000"), QStringLiteral("1"), nullptr);
  windows << cardPayment.get();
  bool alwaysAsk = false;
  ExtraFooterDialog footer(QString(), &alwaysAsk, &sale);
  windows << &cheque << &transfer << &persons << persons.filterDialog() << &personWindow << &personPicker
          << &statement << &sale << &footer << &lines << lines.filterDialog();
  // This archive is opened from the statement window above, which is passed to it and outlives it
  // by the order of declaration.
  ArchiveWindow archive(*form, ArchiveKind::PersonAccount, &statement);
  windows << &archive;
  ProfitLossWindow profitLoss(db);
  ReportPage reportPage(db, 4, nullptr);
  MonthlyReport monthly;
  monthly.rows << ReportRow{QStringLiteral("فروردین ماه1403"), 10};
  ChartWindow chart(monthly, QStringLiteral("x"), true, true);
  ReportsHub hub(*form);
  windows << &profitLoss << &reportPage << &chart << &hub;
  // Here the messages stay scripted until the test ends, so they also cover the windows made after
  // the tax ones.
  ScriptedMessages vatMessages;  // the year without rates is told about
  VatSettingsDialog vatSettings(db);
  VatGoodsWindow vatGoods(db);
  TaxReportSwitchDialog taxSwitch(db);
  windows << &vatSettings << &vatGoods << &taxSwitch;
  VatTypeReportWindow vatByType(db, VatReportSide::Sales, QStringLiteral("1403/01/01"), QStringLiteral("1403/01/31"));
  Vat3ReportWindow vatPerRow(db, VatReportSide::Sales);
  MandatoryPartiesWindow mandatoryParties(db, QString(), QString());
  // These two windows are on the stack here, while the tour of captions makes them with new. They
  // must not delete themselves on close, so the attribute is turned off for both.
  mandatoryParties.setAttribute(Qt::WA_DeleteOnClose, false);
  TaxPartiesWindow taxParties(db);
  taxParties.setAttribute(Qt::WA_DeleteOnClose, false);
  windows << &vatByType << &vatPerRow << &mandatoryParties << &taxParties;
  TaxExportWindow taxExport(db);
  OlderTaxExportWindow olderTaxExport(db);
  windows << &taxExport << &olderTaxExport;
  ChequeReminderWindow reminder(db);
  OpeningChequesWindow openingCheques(ctx());
  windows << &reminder << &openingCheques;
  // The same step as in the tour of captions: a fiscal year is made only if none is active, before
  // the backup and new-year windows are built.
  if (FiscalYearGuard::getActiveYearId(db) == QLatin1String("-1"))
    FiscalYearGuard::createYear(db, QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
  BackupWindow backup(db);
  NewYearWindow newYear(db);
  NewYearHintWindow newYearHint(db);
  CompactionWindow compaction(db);
  ContainerWindow container(db, ContainerWindow::Mode::Restore);
  windows << &backup << &newYear << &newYearHint << &compaction << &container;
  SettlementRequest settle;
  settle.person = QStringLiteral("ali");
  settle.personCode = QStringLiteral("2");
  settle.personDefined = true;
  SettlementWindow settlement(db, settle);
  InstallmentBookWindow installmentBook(db);
  windows << &settlement << &installmentBook;
  ArticleRow milk;
  milk.kala = QStringLiteral("milk");
  ArticleChoiceDialog articleChoice({milk, milk});
  InterestCalculatorDialog rowCalculator(1000, QStringLiteral("&ثبت ردیف در فاکتور"));
  windows << &articleChoice << &rowCalculator;
  SmsMembersWindow smsMembers(db);
  windows << &SmsSendWindow::shared(form.get()) << &smsMembers;

  int names = 0;
  const QStringList missing = namesNotShown(Edition::General, shownIn(windows), &names);
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
  // Guards against an empty success: if the pages or the search for quoted names yielded nothing,
  // there would be no missing name either.
  EXPECT_GT(names, 10);
}

// The photo-studio edition's pages, against its main window and windows.
class PhotoStudioLook : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (IsSkipped()) return;
    // Both settings are changed before the subsystems are installed and the layout applied, since
    // those steps come after them and are to work under the photo-studio edition.
    startupSettings().photoStudioMode = true;
    startupSettings().edition = Edition::PhotoStudio;
    logInAs(sessiontext::administrator());
    installSubsystems(mainWindow());
    form->shellActions()->placeInMenus();
    form->applyEditionLayout();
  }
  void TearDown() override {
    GoodsSearchSet::shared().close();
    MainWindowFixture::TearDown();
  }
};

// Same method as the general help test, but only the photo-studio pages are read and only this
// edition's windows count, so a name found solely in a general window outside this list is
// reported as missing.
TEST_P(PhotoStudioLook, HelpNamesOnlyWhatThereIs) {
  Database& db = *connections.adc;
  GoodsListWindow list(db, connections.adc_pref.get());
  // The consumables dialog is opened with both letters, 'a' and 'k', so that a page may cite a
  // caption of either form.
  ConsumablesDialog take(db, QLatin1Char('a'));
  ConsumablesDialog giveBack(db, QLatin1Char('k'));
  ConsumablesRegisterWindow consumablesRegister(*form);
  // The context is put together by hand, as the ctx() helper belongs to the other fixture.
  PhotoArticleDialog article(PostingContext{db, Session::instance().currentUser(), QString()}, 2);
  ServiceReceiptWindow serviceReceipt(db);
  PersonnelReceiptWindow personnelReceipt(db);
  ReceiptListWindow receiptList(*form);
  ReceiptSearchDialog receiptSearch(receiptSearchPreset(QStringLiteral("1403/06/15")));
  ReceiptLinesWindow receiptLines(*form);
  ReceiptLineSearchDialog receiptLineSearch(db, ReceiptLineChoices{});
  StudioReportWindow studioReport(db);
  // A stack object again, so it must not delete itself when closed.
  studioReport.setAttribute(Qt::WA_DeleteOnClose, false);
  int names = 0;
  const QStringList missing = namesNotShown(Edition::PhotoStudio,
                                            shownIn({form.get(), &list, &take, &giveBack, &consumablesRegister,
                                                     &article, &serviceReceipt, &personnelReceipt, &receiptList,
                                                     &receiptSearch, &receiptLines, &receiptLineSearch,
                                                     &studioReport}),
                                            &names);
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
  EXPECT_GT(names, 5);
}

TEST_P(WindowsLook, AccessKeysWorkWhereTheirMarkLeftTheCaption) {
  // "&بله" is drawn without its mark; Alt+ب still answers Yes.
  ASSERT_TRUE(drawnCaption(dialogButtonCaption(MB_YES)).keyHidden);
  MessageBox box({QLatin1Char('w'), QStringLiteral("c"), QStringLiteral("t"), 10, MB_YESNO});
  // show() and not exec(), which would wait for an answer and never let the test type the key.
  box.show();
  // The key press is meant for the active window, so the test waits for the box to become active
  // and stops here if it doesn't.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box, kSettleMs));
  typeChar(QChar(0x0628), Qt::AltModifier);  // ب
  TRY_EXPECT_EQ(box.result(), MR_YES);  // after the button's animated click

  // In an open menu the letter alone chooses the item: "ت&غيير" with غ.
  QMenu menu;
  // captioned sets the text on the new action and hands the action back. The next line proves that
  // the mark is gone from the text, so Qt can no longer find the key in it.
  QAction* change = captioned(menu.addAction(QString()), gtext::changeMenu());
  EXPECT_EQ(change->text(), captionWithoutMnemonic(gtext::changeMenu()));
  bool changed = false;
  QObject::connect(change, &QAction::triggered, [&] { changed = true; });
  menu.popup(QPoint(10, 10));
  // The menu has to be the active popup before a letter is typed, or the letter would not reach
  // it.
  TRY_ASSERT_EQ(QApplication::activePopupWidget(), &menu);
  // In "ت&غيير" the mark stands before the second letter, U+063A, so that letter and not the first
  // is kept as the key in the action's property.
  EXPECT_EQ(change->property("daftarMenuKey").toString(), QString(QChar(0x063A)));
  typeChar(QChar(0x063A));  // غ
  // Checked without waiting, unlike the button above: the action must have been triggered by the
  // time typeChar returns.
  EXPECT_TRUE(changed);
}

TEST_P(WindowsLook, ChildWindowsCarryTheProgramsIconAndQtSpeaksPersian) {
  // Two null icons have equal cache keys, so without this check the comparison below could pass
  // with no icon at all.
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  form->show();
  form->action(QStringLiteral("actanbar"))->trigger();
  // Exactly one child is required, and the test stops otherwise, because first() on an empty list
  // is not allowed.
  ASSERT_EQ(form->mdiArea()->subWindowList().size(), 1);
  QMdiSubWindow* child = form->mdiArea()->subWindowList().first();
  // QIcon has no equality operator; copies of one icon share their cache key, so equal keys mean
  // that the child carries the program's icon itself.
  EXPECT_EQ(child->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());

  // Qt's own print preview, translated: its print button is not "Print".
  QPrinter printer;
  // Writing to PDF makes the preview independent of a printer being set up on the machine.
  printer.setOutputFormat(QPrinter::PdfFormat);
  QPrintPreviewDialog preview(&printer);
  // Becomes true as soon as one action of the preview still has one of the two English texts, and
  // stays true from then on.
  bool english = false;
  for (QAction* a : preview.findChildren<QAction*>())
    english = english || a->text() == QLatin1String("Print") || a->text() == QLatin1String("Zoom in");
  EXPECT_FALSE(english);
}

}  // namespace

// The construction edition: its menus, its toolbar and its windows.
class ConstructionLook : public MainWindowFixture {
 protected:
  // Does the same steps as the other fixtures, but with the edition changed beforehand, so that
  // the main window is built as the construction edition from the start.
  void SetUp() override {
    // The edition is read before the main window is made.
    editionBefore_ = startupSettings().edition;
    startupSettings().edition = Edition::Construction;
    MainWindowFixture::SetUp();
    if (IsSkipped()) return;
    logInAs(sessiontext::administrator());
    installSubsystems(mainWindow());
    form->shellActions()->placeInMenus();
    form->applyEditionLayout();
  }
  void TearDown() override {
    GoodsSearchSet::shared().close();
    MainWindowFixture::TearDown();
    // The startup settings outlive the test, so the former edition is put back for the tests that
    // follow. This also happens after a skip, since GoogleTest still calls TearDown then. It comes
    // last, so that the main window is taken down under the edition it was built with.
    startupSettings().edition = editionBefore_;
  }
  Edition editionBefore_ = Edition::General;
};

// Covers the main window of this edition, the order of its last toolbar buttons and the project
// windows that deal with land, materials and expenses. The unit, partner and profit windows have a
// test of their own below.
TEST_P(ConstructionLook, EveryCaptionOfTheEditionIsDrawnJoined) {
  EXPECT_JOINED(form.get());
  QStringList buttons;
  for (QAction* a : form->toolBar()->actions()) buttons << a->objectName();
  // Compares only the last four buttons, in order: of 10 actions, mid(6) gives those at 6 to 9. A
  // separator is an action too, with an empty name, so one among the last four would make the
  // check fail.
  EXPECT_EQ(buttons.mid(buttons.size() - 4),
            QStringList({QStringLiteral("actprjbooks"), QStringLiteral("actprjqueries"), QStringLiteral("actbank"),
                         QStringLiteral("actexit")}));
  // ASSERT, because the next line uses the menu and would crash without one.
  ASSERT_TRUE(form->action(QStringLiteral("actprjqueries"))->menu());
  EXPECT_EQ(form->action(QStringLiteral("actprjqueries"))->menu()->objectName(), QStringLiteral("mnuq"));
  Database& db = *connections.adc;
  // Plants a project straight in the table and keeps the key the database gave it. The windows
  // below are opened with this key, so they find a real project row.
  const qint64 projectId = db.insertReturningKey(planted, 
      QStringLiteral("INSERT INTO uprj (PrMo, Pname, tarikh) VALUES ('A', ?, '1403/01/01')"), {QStringLiteral("برج")},
      QStringLiteral("ProID"));
  ProjectsWindow projects(db);
  EXPECT_JOINED(&projects);
  EXPECT_JOINED(projects.sortDialog);
  ProjectDialog project(db, ProjectRecord{});
  EXPECT_JOINED(&project);
  ProjectPickerDialog picker(db);
  EXPECT_JOINED(&picker);
  ProjectHubWindow hub(db, projectId, QStringLiteral("برج"));
  EXPECT_JOINED(&hub);
  EXPECT_JOINED(hub.sort1);
  EXPECT_JOINED(hub.sort2);
  // Opened from the hub and given its address, so the hub has to be declared first.
  ProjectDrilldownWindow details(&hub);
  EXPECT_JOINED(&details);
  ProjectExpenseListWindow expenses(db, projectId, QStringLiteral("برج"));
  EXPECT_JOINED(&expenses);
  EXPECT_JOINED(expenses.filterDialog());
  ProjectMaterialsListWindow materials(db, projectId, QStringLiteral("برج"));
  EXPECT_JOINED(&materials);
  EXPECT_JOINED(materials.filterDialog());
  // The deal needs the planted project's key and a kind before a window gets it. The same purchase
  // is then shown by the deal window and by its settlement dialog.
  LandDeal deal;
  deal.pid = projectId;
  deal.kind = words::invoicePurchase();
  LandDealWindow land(db, deal, QStringLiteral("برج"), false);
  EXPECT_JOINED(&land);
  LandSettlementDialog settlement(db, deal, QStringLiteral("برج"), false, DealPaymentEntry(0));
  EXPECT_JOINED(&settlement);
  MaterialsDeal materialsDeal;
  materialsDeal.pid = projectId;
  materialsDeal.kind = words::invoicePurchase();
  MaterialsDealWindow materialsWindow(db, materialsDeal, QStringLiteral("برج"), false);
  EXPECT_JOINED(&materialsWindow);
  // Has the shape of the save step the settlement dialog expects but writes nothing and returns a
  // default result. Both settlement dialogs below use it.
  const auto noSave = [](const DealPayment&, const QString&) { return DealSaveResult{}; };
  // One dialog settles materials deals as well as project expenses: each hands over its header(),
  // so both are checked, as their texts may differ.
  DealSettlementDialog materialsSettlement(db, materialsDeal.header(), QStringLiteral("برج"), DealPaymentEntry(0), noSave);
  EXPECT_JOINED(&materialsSettlement);
  ProjectExpense expense;
  expense.pid = projectId;
  expense.pardar = words::paid();
  ProjectExpenseWindow expenseWindow(db, expense, QStringLiteral("برج"), false);
  EXPECT_JOINED(&expenseWindow);
  DealSettlementDialog expenseSettlement(db, expense.header(), QStringLiteral("برج"), DealPaymentEntry(0), noSave);
  EXPECT_JOINED(&expenseSettlement);
  MaterialsTransferWindow transfer(db, projectId, QStringLiteral("برج"));
  EXPECT_JOINED(&transfer);
}

// The construction page is read against the edition's main window and project windows. The windows
// are again locals of the test body, so they are alive while shownIn goes through them.
TEST_P(ConstructionLook, HelpNamesOnlyWhatThereIs) {
  Database& db = *connections.adc;
  // Each construction test that needs a project plants its own, so none depends on another having
  // run before.
  const qint64 projectId = db.insertReturningKey(planted, 
      QStringLiteral("INSERT INTO uprj (PrMo, Pname, tarikh) VALUES ('A', ?, '1403/01/01')"), {QStringLiteral("برج")},
      QStringLiteral("ProID"));
  const QString name = QStringLiteral("برج");
  ProjectsWindow projects(db);
  ProjectHubWindow hub(db, projectId, name);
  ProjectDrilldownWindow details(&hub);
  ProjectExpenseListWindow expenses(db, projectId, name);
  ProjectMaterialsListWindow materials(db, projectId, name);
  LandDeal deal;
  deal.pid = projectId;
  deal.kind = words::invoicePurchase();
  LandDealWindow land(db, deal, name, false);
  LandSettlementDialog settlement(db, deal, name, false, DealPaymentEntry(0));
  MaterialsDeal materialsDeal;
  materialsDeal.pid = projectId;
  materialsDeal.kind = words::invoicePurchase();
  MaterialsDealWindow materialsWindow(db, materialsDeal, name, false);
  ProjectExpense expense;
  expense.pid = projectId;
  expense.pardar = words::paid();
  ProjectExpenseWindow expenseWindow(db, expense, name, false);
  MaterialsTransferWindow transfer(db, projectId, name);
  LandDivisionWindow division(db, projectId, name);
  UnitInvoice invoice;
  invoice.pid = projectId;
  invoice.kind = words::invoiceSale();
  UnitInvoiceWindow sale(db, invoice, name, false);
  PartnersWindow partners(db, projectId, QStringLiteral("لیست شرکا/کارفرما - برج"));
  ProjectPersonsWindow persons(db, projectId, QStringLiteral("اشخاص-برج"));
  ProfitWindow profit(db, projectId, name, ProjectProfit{});
  int names = 0;
  const QStringList missing = namesNotShown(
      Edition::Construction,
      shownIn({form.get(), &projects, &hub, &details, &expenses, &materials, &land, &settlement, &materialsWindow,
               &expenseWindow, &transfer, &division, &sale, &partners, &persons, &profit}),
      &names);
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
  // A higher bound than in the other two help tests; it fails if the construction page is no
  // longer recognised by pageEdition, for then no name would be counted.
  EXPECT_GT(names, 20);
}

TEST_P(ConstructionLook, TheUnitPartnerAndProfitWindowsAreDrawnJoined) {
  Database& db = *connections.adc;
  const qint64 projectId = db.insertReturningKey(planted, 
      QStringLiteral("INSERT INTO uprj (PrMo, Pname, tarikh) VALUES ('A', ?, '1403/01/01')"), {QStringLiteral("برج")},
      QStringLiteral("ProID"));
  LandDivisionWindow division(db, projectId, QStringLiteral("برج"));
  EXPECT_JOINED(&division);
  LandDivisionWindow picker(db, projectId, QStringLiteral("برج"));
  // A second window of the same kind, switched to picking with an empty list of chosen units,
  // since the first one shows only the normal mode.
  picker.setPickerMode(true, {});
  EXPECT_JOINED(&picker);
  UnitDialog unit(db, BuildingUnit{});
  EXPECT_JOINED(&unit);
  // An invoice for a sale, tied to the planted project; the remaining fields keep their defaults.
  UnitInvoice invoice;
  invoice.pid = projectId;
  invoice.kind = words::invoiceSale();
  UnitInvoiceWindow sale(db, invoice, QStringLiteral("برج"), false);
  EXPECT_JOINED(&sale);
  PartnersWindow partners(db, projectId, QStringLiteral("لیست شرکا/کارفرما - برج"));
  EXPECT_JOINED(&partners);
  ProjectPersonsWindow persons(db, projectId, QStringLiteral("اشخاص-برج"));
  EXPECT_JOINED(&persons);
  ProfitWindow profit(db, projectId, QStringLiteral("برج"), ProjectProfit{});
  EXPECT_JOINED(&profit);
}

// A TEST_P body runs only for the values listed here, so each fixture needs a line of its own and
// a new fixture without one would not run its tests. With SQLite as the only value each test runs
// once. The prefix may repeat, since the fixture's name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Engines, WindowsLook, ::testing::Values(Engine::SQLite), engineParamName);
INSTANTIATE_TEST_SUITE_P(Engines, ConstructionLook, ::testing::Values(Engine::SQLite), engineParamName);
INSTANTIATE_TEST_SUITE_P(Engines, PhotoStudioLook, ::testing::Values(Engine::SQLite), engineParamName);
