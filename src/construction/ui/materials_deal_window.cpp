/*
 * Enters one materials deal of a project: its head fields, its lines, and then the settlement that
 * saves it. openMaterialsDeal() reads a stored deal or prepares a new one and runs the window
 * modally. lines_ holds the lines being worked on, and showLines() redraws the grid and the total
 * from it after a change. settle() checks the entries, gathers them through typedDeal() and runs a
 * DealSettlementDialog whose callback calls settleMaterialsDeal(); adding or removing a line
 * writes nothing to the database before that. The window then takes over the dialog's outcome.
 */
#include "construction/ui/materials_deal_window.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/stored_words.h"
#include "books/startup_settings.h"
#include "books/ui/column_limits.h"
#include "books/ui/document_number_box.h"
#include "construction/construction_texts.h"
#include "construction/deal_payment_entry.h"
#include "construction/doc_numbers.h"
#include "construction/item_lists.h"
#include "construction/projects.h"
#include "construction/ui/deal_settlement_dialog.h"
#include "foundation/db/db_texts.h"
#include "foundation/entry_aids.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"

namespace ct = constructiontext;

// lines_ starts as a copy of the deal's lines, while deal_ keeps the deal as it was opened:
// settle() needs the old number and header for its comparison and for the stored payment.
MaterialsDealWindow::MaterialsDealWindow(Database& db, const MaterialsDeal& deal, const QString& projectName,
                                         bool change, QWidget* parent)
    : QDialog(parent), db_(db), deal_(deal), projectName_(projectName), change_(change), lines_(deal.lines) {
  setObjectName(QStringLiteral("TBfrmMasaleh"));
  setWindowTitle(ct::materialsCaption());
  auto* outer = new QVBoxLayout(this);
  auto* head = new QGridLayout;
  outer->addLayout(head);
  auto label = [this](const QString& text) { return new QLabel(text, this); };

  dcmbkind = new QComboBox(this);
  dcmbkind->addItems(materialsKinds());
  // indexOf() gives -1 for a kind that is not in the list; qMax turns that into 0, the first kind.
  dcmbkind->setCurrentIndex(qMax(0, static_cast<int>(materialsKinds().indexOf(deal.kind))));
  dedtnum = new QLineEdit(shortestDecimal(deal.faknum), this);
  makeDocumentNumberBox(dedtnum, docNumbersOf(DocCounter::Materials), [this] { return windowTitle(); });
  installSelectAllOnce(dedtnum);  // the next document number
  person_ = makeDealPersonBox(this);
  dcmbname = person_.box;
  cmbmondeh = person_.balance;
  limitToColumn(dcmbname, QStringLiteral("umasaleh"), QStringLiteral("esm"));
  edttarikh = new DateEdit(this);
  // openMaterialsDeal() leaves tarikh empty on a new deal, which becomes today's date here.
  edttarikh->setDate(deal.tarikh.isEmpty() ? currentPostingContext(db).today() : deal.tarikh);
  dcmbakhsh = makeItemListBox(this, sectionListFile());
  limitToColumn(dcmbakhsh, QStringLiteral("umasaleh"), QStringLiteral("bakhsh"));
  dcmbakhsh->setEditText(deal.bakhsh);
  edttozihat = new QLineEdit(deal.tozihat, this);
  installDescriptionRules(edttozihat);
  limitToColumn(edttozihat, QStringLiteral("umasaleh"), QStringLiteral("tozihat"));
  dedttv = new QLineEdit(deal.tarikhv, this);
  // Shown for information: typedDeal() does not read this box, so tarikhv stays as the deal
  // brought it.
  dedttv->setReadOnly(true);
  dedttv->setFocusPolicy(Qt::NoFocus);
  dedttv->setLayoutDirection(Qt::LeftToRight);

  head->addWidget(label(QStringLiteral("نوع معامله")), 0, 0);
  head->addWidget(dcmbkind, 0, 1);
  head->addWidget(label(QStringLiteral("شماره  سند")), 0, 2);
  head->addWidget(dedtnum, 0, 3);
  head->addWidget(label(QStringLiteral("نام شخص")), 1, 0);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(dcmbname, 1);
  nameRow->addWidget(cmbmondeh);
  head->addLayout(nameRow, 1, 1);
  head->addWidget(label(QStringLiteral("تاريخ")), 1, 2);
  head->addWidget(edttarikh, 1, 3);
  head->addWidget(label(QStringLiteral("بخش")), 2, 0);
  head->addWidget(dcmbakhsh, 2, 1);
  head->addWidget(label(QStringLiteral("تاريخ ورود")), 2, 2);
  head->addWidget(dedttv, 2, 3);
  head->addWidget(label(QStringLiteral("توضيحات")), 3, 0);
  head->addWidget(edttozihat, 3, 1, 1, 3);
  head->setColumnStretch(1, 1);
  head->setColumnStretch(3, 1);

  auto* entry = new QGridLayout;
  outer->addLayout(entry);
  dcmbmasaleh = makeItemListBox(this, materialsListFile());
  limitToColumn(dcmbmasaleh, QStringLiteral("UMsList"), QStringLiteral("mname"));
  dedtsize = new AmountEdit(this);
  dedtsize->setDecimalsAllowed(startupSettings().decimalsAllowed);
  dcmbvahed = makeItemListBox(this, unitListFile());
  limitToColumn(dcmbvahed, QStringLiteral("UMsList"), QStringLiteral("vahed"));
  dedtprice = new AmountEdit(this);
  dedtprice->setDecimalsAllowed(startupSettings().decimalsAllowed);
  btnaddlist = captioned(new QPushButton(this), QStringLiteral("اضافه كردن به ليست"));
  entry->addWidget(label(QStringLiteral("نام مصالح")), 0, 0);
  entry->addWidget(label(QStringLiteral("مقدار")), 0, 1);
  entry->addWidget(label(QStringLiteral("واحد")), 0, 2);
  entry->addWidget(label(QStringLiteral("قيمت")), 0, 3);
  entry->addWidget(dcmbmasaleh, 1, 0);
  entry->addWidget(dedtsize, 1, 1);
  entry->addWidget(dcmbvahed, 1, 2);
  entry->addWidget(dedtprice, 1, 3);
  entry->addWidget(btnaddlist, 1, 4);
  entry->setColumnStretch(0, 2);
  entry->setColumnStretch(1, 1);
  entry->setColumnStretch(2, 1);
  entry->setColumnStretch(3, 1);

  DBGrid1 = new QTableWidget(0, 5, this);
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("نام مصالح"), QStringLiteral("مقدار"), QStringLiteral("قيمت"),
                                      QStringLiteral("واحد"), QStringLiteral("قيمت كل")});
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->setColumnWidth(0, 200);
  DBGrid1->setMinimumHeight(180);
  outer->addWidget(DBGrid1, 1);

  auto* under = new QHBoxLayout;
  btnchange = captioned(new QPushButton(this), QStringLiteral("تغيير"));
  btndelline = captioned(new QPushButton(this), QStringLiteral("حذف"));
  edtsum = new QLineEdit(this);
  edtsum->setReadOnly(true);
  edtsum->setFocusPolicy(Qt::NoFocus);
  under->addWidget(btnchange);
  under->addWidget(btndelline);
  under->addStretch(1);
  under->addWidget(label(QStringLiteral("جمع كل")));
  under->addWidget(edtsum);
  outer->addLayout(under);

  const OkCancel buttons = addOkCancelRow(outer, this, QStringLiteral("تسويه"), QStringLiteral("انصراف"));
  btnok = buttons.ok;
  btncan = buttons.cancel;
  // Keeps Enter in an entry box from pressing one of these buttons; Enter on btnaddlist itself is
  // handled in eventFilter().
  for (QPushButton* b : {btnaddlist, btnchange, btndelline}) b->setAutoDefault(false);
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { settle(); }));
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnaddlist, &QPushButton::clicked, this, guarded(this, [this] { addLine(); }));
  connect(btnchange, &QPushButton::clicked, this, guarded(this, [this] { changePrice(); }));
  connect(btndelline, &QPushButton::clicked, this, guarded(this, [this] { removeLine(); }));
  connect(dcmbname, &QComboBox::currentTextChanged, this, [this] { person_.showBalance(); });
  for (QWidget* w : std::initializer_list<QWidget*>{dcmbkind, dedtnum, dcmbname, edttarikh, dcmbakhsh, edttozihat,
                                                    dcmbmasaleh, dedtsize, dcmbvahed, dedtprice, btnaddlist, btnok, btncan})
    w->installEventFilter(this);

  person_.fill(db_);
  dcmbname->setEditText(deal.esm);
  // Called outright because setting a text the box already has, such as the empty name of a new
  // deal, emits no change signal.
  person_.showBalance();
  showLines(0);
  resize(760, 560);
  dcmbkind->setFocus();
}

// Redraws all rows from lines_ and makes `current` the current row, held within the grid. After
// the last of three lines is removed, current is 2 and two rows are left, so qBound(0, 2, 1) gives
// row 1. An empty list has no valid row, so that step is skipped, but the total is still
// refreshed.
void MaterialsDealWindow::showLines(int current) {
  DBGrid1->setRowCount(static_cast<int>(lines_.size()));
  for (int i = 0; i < lines_.size(); ++i) {
    const MaterialsLine& l = lines_.at(i);
    const QStringList cells{l.mname, shortestDecimal(l.s_ize), formatAmount(l.price), l.vahed, formatAmount(l.total())};
    for (int c = 0; c < cells.size(); ++c) DBGrid1->setItem(i, c, new QTableWidgetItem(cells.at(c)));
  }
  if (!lines_.isEmpty()) DBGrid1->setCurrentCell(qBound(0, current, DBGrid1->rowCount() - 1), 0);
  edtsum->setText(formatAmount(materialsTotal(lines_)));
}

// Stops at the first entry that fails and puts the focus there; the boxes are cleared after the
// line is in, so a refused entry keeps what was typed. A size or price that is not positive goes
// through confirmNonPositive(), whose false answer ends the adding.
void MaterialsDealWindow::addLine() {
  const QString caption = windowTitle();
  const QString name = asciiDigits(dcmbmasaleh->currentText()).trimmed();
  if (name.isEmpty()) {
    showDlg(1, caption, ct::materialNameMissing());
    dcmbmasaleh->setFocus();
    return;
  }
  const QString unit = dcmbvahed->currentText().trimmed();
  if (unit.isEmpty()) {
    showDlg(1, caption, ct::unitMissing());
    dcmbvahed->setFocus();
    return;
  }
  const double size = dedtsize->value();
  if (!confirmNonPositive(shortestDecimal(size), ct::quantityNotPositive())) {
    dedtsize->setFocus();
    return;
  }
  const double price = dedtprice->value();
  if (!confirmNonPositive(shortestDecimal(price), ct::priceNotPositive())) {
    dedtprice->setFocus();
    return;
  }
  // The row comes from addMaterialsLine(), so the line it reports becomes current without assuming
  // that it is the last.
  const int row = addMaterialsLine(lines_, MaterialsLine{name, size, price, unit});
  showLines(row);
  dcmbmasaleh->setEditText(QString());
  dedtsize->clear();
  dcmbvahed->setEditText(QString());
  dedtprice->clear();
  // Back to the first entry box, ready for the next line.
  dcmbmasaleh->setFocus();
}

// Changes the price of the current line in lines_ alone; name, size and unit stay. Without a
// current row, or with an empty answer, nothing happens.
void MaterialsDealWindow::changePrice() {
  const int row = DBGrid1->currentRow();
  if (row < 0 || row >= lines_.size()) return;
  InputBoxRequest r;
  r.caption = ct::changePriceCaption();
  r.prompt = ct::changePricePrompt();
  r.defaultText = formatAmount(lines_.at(row).price);
  r.format = snum;
  r.maxDigits = 15;
  r.decimalsAllowed = startupSettings().decimalsAllowed;
  const QString answer = inputBox(r).trimmed();
  if (answer.isEmpty()) return;
  // The line keeps its place even when another line now has the same price.
  lines_[row].price = typedDealAmount(answer);
  showLines(row);
}

// Takes the line out without asking. The same row number is then made current, which selects the
// line that moved up, or the new last one.
void MaterialsDealWindow::removeLine() {
  const int row = DBGrid1->currentRow();
  if (row < 0 || row >= lines_.size()) return;
  lines_.removeAt(row);
  showLines(row);
}

// Builds on deal_, so fields without an editable box, such as pid and tarikhv, carry over. The
// total is computed again from lines_ and not read from edtsum, which holds formatted text.
MaterialsDeal MaterialsDealWindow::typedDeal() const {
  MaterialsDeal d = deal_;
  d.kind = dcmbkind->currentText();
  d.faknum = asciiDigits(dedtnum->text()).toDouble();
  d.esm = dcmbname->currentText().trimmed();
  d.code = person_.code();
  d.tarikh = asciiDigits(edttarikh->text());
  d.bakhsh = dcmbakhsh->currentText().trimmed();
  d.tozihat = edttozihat->text();
  d.lines = lines_;
  d.ghymatkoly = materialsTotal(lines_);
  return d;
}

// Checks person, date, total and document number in this order, and a failure sets the focus and
// leaves the window open. The settlement dialog opens after all four have passed.
void MaterialsDealWindow::settle() {
  const QString caption = windowTitle();
  normalizeFormDigits(this);
  if (dcmbname->currentText().trimmed().isEmpty()) {
    showDlg(1, caption, ct::dealPersonMissing());
    dcmbname->setFocus();
    return;
  }
  if (!validateShamsiDate(edttarikh, true)) {
    edttarikh->setFocus();
    return;
  }
  // The deal is gathered once, after the date check; the total check, the payment and the save
  // callback all work from this copy.
  const MaterialsDeal d = typedDeal();
  if (!confirmNonPositive(shortestDecimal(d.ghymatkoly), ct::invoiceTotalNotPositive())) {
    dcmbmasaleh->setFocus();
    return;
  }
  // A new deal's number, or one typed over a stored deal's, is held to the
  // numbers' rule.
  const QString typedNumber = asciiDigits(dedtnum->text()).trimmed();
  // The numbers are compared as text: with 125 stored, an untouched "125" skips the check, so a
  // deal is not held up by its own number, while "126" is checked.
  if ((!change_ || typedNumber != shortestDecimal(deal_.faknum)) &&
      !docNumberAccepted(db_, DocCounter::Materials, typedNumber, caption)) {
    dedtnum->setFocus();
    return;
  }
  DealPaymentEntry payment(d.ghymatkoly);
  if (change_) {
    // The payment is looked up by the header of the deal as opened, since the number or person may
    // have been retyped in d. The stored amounts then get the new total, as the lines may have
    // changed.
    payment = storedDealPayment(db_, deal_.header());
    payment.setTotal(d.ghymatkoly);
  }
  const QString project = projectName_;
  const bool change = change_;
  DealSettlementDialog dialog(
      db_, d.header(), projectName_, payment,
      [this, d, project, change](const DealPayment& pay, const QString& dialogCaption) {
        return settleMaterialsDeal(currentPostingContext(db_), MaterialsDealSave{d, pay, project, change},
                                   dialogCaption);
      },
      this);
  dialog.exec();
  // Saved (-3) writes the item lists and closes the window, and -4 closes it as rejected. After
  // another outcome the window stays open with its entries, so the user can change them and settle
  // again.
  outcome_ = dialog.outcome();
  if (outcome_ == -3) {
    writeLists();
    accept();
  } else if (outcome_ == -4) {
    reject();
  }
}

// Called after a save, so a cancelled deal writes none of these files from here. The unit list
// file is the one the unit dialog of the land division also reads and writes.
void MaterialsDealWindow::writeLists() {
  writeItemList(unitListFile(), itemListBoxEntries(dcmbvahed));
  writeItemList(materialsListFile(), itemListBoxEntries(dcmbmasaleh));
  writeItemList(sectionListFile(), itemListBoxEntries(dcmbakhsh));
}

bool MaterialsDealWindow::eventFilter(QObject* watched, QEvent* event) {
  // When the user leaves the person box or one of the three list boxes, an entry may be offered as
  // new. The event is not consumed, so the widget still handles its own loss of focus.
  if (event->type() == QEvent::FocusOut && userMovedFocus(watched, event)) {
    const QString caption = windowTitle();
    if (watched == dcmbname) guard(caption, [this] { person_.offerNewPerson(db_); });
    if (watched == dcmbmasaleh)
      guard(caption, [&] { offerNewItemListEntry(dcmbmasaleh, ct::materialWordForList(), true, caption); });
    else if (watched == dcmbvahed)
      guard(caption, [&] { offerNewItemListEntry(dcmbvahed, ct::unitWordForList(), false, caption); });
    else if (watched == dcmbakhsh)
      guard(caption, [&] { offerNewItemListEntry(dcmbakhsh, ct::sectionWordForList(), true, caption); });
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (isEnter(key) && watched != btnok && watched != btncan) {
      // Enter on the add button adds the line instead of moving on, and addLine() sends the focus
      // back to the material name, so several lines can be entered with Enter alone.
      if (watched == btnaddlist) {
        guard(guardCaption(this), [this] { addLine(); });
        return true;
      }
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// A key of 0 starts a new deal; another key opens that stored deal. Returns true just when the
// deal was saved: a missing row, a cancel and a failed save all give false.
bool openMaterialsDeal(Database& db, qint64 projectId, const QString& projectName, qint64 key, QWidget* parent) {
  MaterialsDeal deal;
  const bool change = key != 0;
  if (change) {
    const auto stored = readMaterialsDeal(db, key);
    if (!stored) {
      warn(ct::materialsCaption(), dbtext::rowChangedOrDeleted());
      return false;
    }
    deal = *stored;
  } else {
    const PostingContext ctx = currentPostingContext(db);
    // A new deal gets its project, entry time, the purchase kind and the next document number as a
    // proposal, which settle() checks because the user may retype it.
    deal.pid = projectId;
    deal.tarikhv = ctx.nowDateTime();
    deal.kind = words::invoicePurchase();
    deal.faknum = nextDocNumber(db, DocCounter::Materials).toDouble();
  }
  // The name is looked up through deal.pid and not projectId, because a stored deal brings its own
  // project.
  const QString name = projectName.isEmpty() ? getProjectName(db, deal.pid) : projectName;
  MaterialsDealWindow window(db, deal, name, change, parent);
  window.exec();
  return window.outcome() == -3;
}
