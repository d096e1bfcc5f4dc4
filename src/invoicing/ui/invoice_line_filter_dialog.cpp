/*
 * Turns the form into one InvoiceLineChoices value and back: choices() reads the boxes,
 * setChoices() fills them, and load_boxes and save_boxes carry the value from and to the
 * preferences database. On OK, btnokClick settles the goods and person texts, lets passBasics
 * check the rest, hides the form and hands the value to apply_; it is stored only when that
 * succeeded and saving is ticked. eventFilter watches the goods and person boxes, opening a picker
 * on a first letter and resolving a typed code or name when the focus leaves. picking_ silences it
 * while a picker runs.
 */
#include "invoicing/ui/invoice_line_filter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/entry_aids.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/window_helpers.h"
#include "goods/ui/goods_search_dialog.h"
#include "invoicing/invoice_article.h"
#include "invoicing/invoice_list_texts.h"
#include "invoicing/invoice_settings.h"
#include "invoicing/invoice_person_box.h"
#include "persons/ui/person_picker_dialog.h"

namespace {

QComboBox* combo(QWidget* parent, const QStringList& items, bool editable) {
  auto* c = new QComboBox(parent);
  c->setEditable(editable);
  // With the default policy Enter would add the typed text as an item, and goodsLeft and
  // personLeft, which accept whatever findText finds, would then pass an unknown name.
  if (editable) c->setInsertPolicy(QComboBox::NoInsert);
  c->addItems(items);
  return c;
}

// The item with the text, added when the box does not hold it.
void chooseText(QComboBox* c, const QString& text) {
  // Empty text must leave here: further down it would not be found and an empty item would be
  // added.
  if (text.isEmpty()) {
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return;
  }
  int i = c->findText(text);
  if (i < 0) {
    c->addItem(text);
    i = c->count() - 1;
  }
  c->setCurrentIndex(i);
}

// The item with the text, none when the box does not hold it.
void selectText(QComboBox* c, const QString& text) { c->setCurrentIndex(c->findText(text)); }

}  // namespace

// Makes the boxes, then the layout, then the signals, and loads the stored choices last, when each
// box exists. Loading here matters because the list can ask for choices() before the dialog was
// ever shown, so before showEvent has run.
InvoiceLineFilterDialog::InvoiceLineFilterDialog(Database& db, Database* prefDb, InvoiceLineTarget target, QWidget* parent)
    : InvoiceFilterDialog(listtext::lineSortFields(), listtext::lineTextFields(), listtext::lineValueFields(), parent),
      db_(db),
      prefDb_(prefDb),
      target_(target) {
  setObjectName(QStringLiteral("frmsortkala"));
  setWindowTitle(listtext::lineSortCaption());
  setKindCaptions({listtext::lineKindPurchase(), listtext::lineKindSale(), listtext::lineKindSalesReturn(),
                   listtext::lineKindPurchaseReturn()});
  // تاریخ, تعداد, جز, شماره انبار, شماره فاكتور, قیمت خرید, قیمت فروش
  setValueDigits(1, 10, true);
  setValueDigits(2, 10, true);
  setValueDigits(3, 4, false);
  setValueDigits(4, 15, false);

  const InvoiceLineFilterLists lists = invoiceLineFilterLists(db_);
  chkgroup = captioned(new QCheckBox(this), listtext::groupBox());
  cmbgroup = combo(this, listtext::lineGroupings(), false);
  chkkala = captioned(new QCheckBox(this), listtext::goodsBox());
  // The goods and person boxes start empty and gain items from picks, lookups and stored choices.
  // goodsLeft and personLeft build on that and accept a listed text without asking the database.
  cmbkala = combo(this, {}, true);
  chkshakhs = captioned(new QCheckBox(this), listtext::personBox());
  cmbshakhs = combo(this, {}, true);
  chkgroupashkhas = captioned(new QCheckBox(this), listtext::personGroupBox());
  cmbgroupashkhas = combo(this, lists.personGroups, false);
  chkgroupkala = captioned(new QCheckBox(this), listtext::goodsGroupBox());
  cmbgroupkala = combo(this, lists.goodsGroups, false);
  chksanbar = captioned(new QCheckBox(this), listtext::warehouseBox());
  cmbanbar = combo(this, lists.warehouses, false);
  chkVAT = new QCheckBox(listtext::vatBox(), this);
  for (QComboBox* c : {cmbkala, cmbshakhs}) {
    c->setMinimumWidth(220);
    // An editable combo box is the focus proxy of its line edit, so the keys and focus changes
    // arrive at the box itself.
    c->installEventFilter(this);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sortRow(listtext::sortByLabel(), listtext::sortAsLabel()));
  auto* grid = new QGridLayout;
  const std::pair<QCheckBox*, QComboBox*> rows[] = {{chkgroup, cmbgroup}, {chkkala, cmbkala}, {chkshakhs, cmbshakhs}};
  int r = 0;
  for (const auto& [box, field] : rows) {
    grid->addWidget(box, r, 0);
    grid->addWidget(field, r++, 1);
  }
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  layout->addLayout(dateRow());
  layout->addLayout(numberRow(listtext::lineNumberFrom(), listtext::lineNumberTo()));
  layout->addLayout(kindsRow(listtext::kindsLead(), listtext::kindsTail()));
  auto* groups = new QGridLayout;
  const std::pair<QCheckBox*, QComboBox*> lower[] = {
      {chkgroupashkhas, cmbgroupashkhas}, {chkgroupkala, cmbgroupkala}, {chksanbar, cmbanbar}};
  r = 0;
  for (const auto& [box, field] : lower) {
    groups->addWidget(box, r, 0);
    groups->addWidget(field, r++, 1);
  }
  groups->setColumnStretch(1, 1);
  layout->addLayout(groups);
  layout->addWidget(advancedPanel());
  layout->addLayout(buttonsRow());
  auto* options = new QHBoxLayout;
  options->addWidget(chkautoshow);
  options->addWidget(chksave);
  options->addWidget(chkVAT);
  options->addStretch();
  layout->addLayout(options);

  for (const auto& [box, field] : rows) follow(box, {field});
  for (const auto& [box, field] : lower) follow(box, {field});
  // While grouped the sort field does not count.
  connect(chkgroup, &QCheckBox::toggled, cmbfield, [this](bool on) { cmbfield->setEnabled(!on); });
  connect(btnok, &QPushButton::clicked, this, &InvoiceLineFilterDialog::btnokClick);
  load_boxes();
}

// Reads the form as it stands, without checking it. Goods and person are trimmed because they can
// be typed; the other texts come from fixed lists. A grouping box with no current item (-1) gives
// 0, so groupIndex is never negative.
InvoiceLineChoices InvoiceLineFilterDialog::choices() const {
  InvoiceLineChoices c;
  static_cast<InvoiceFilterBasics&>(c) = basics();
  c.groupOn = chkgroup->isChecked();
  c.groupIndex = qMax(0, cmbgroup->currentIndex());
  c.goodsOn = chkkala->isChecked();
  c.goods = cmbkala->currentText().trimmed();
  c.personOn = chkshakhs->isChecked();
  c.person = cmbshakhs->currentText().trimmed();
  c.personGroupOn = chkgroupashkhas->isChecked();
  c.personGroup = cmbgroupashkhas->currentText();
  c.goodsGroupOn = chkgroupkala->isChecked();
  c.goodsGroup = cmbgroupkala->currentText();
  c.warehouseOn = chksanbar->isChecked();
  c.warehouse = cmbanbar->currentText();
  c.showVat = chkVAT->isChecked();
  return c;
}

// Unknown texts are treated in two ways: goods and person are added to their boxes, while a group
// or warehouse that is no longer in its list leaves that box with nothing selected.
void InvoiceLineFilterDialog::setChoices(const InvoiceLineChoices& c) {
  setBasics(c);
  chkgroup->setChecked(c.groupOn);
  // An index outside the list falls back to the first grouping: with four groupings, 3 is kept,
  // while 4 and -1 become 0.
  cmbgroup->setCurrentIndex(c.groupIndex >= 0 && c.groupIndex < cmbgroup->count() ? c.groupIndex : 0);
  chkkala->setChecked(c.goodsOn);
  chooseText(cmbkala, c.goods);
  chkshakhs->setChecked(c.personOn);
  chooseText(cmbshakhs, c.person);
  chkgroupashkhas->setChecked(c.personGroupOn);
  selectText(cmbgroupashkhas, c.personGroup);
  chkgroupkala->setChecked(c.goodsGroupOn);
  selectText(cmbgroupkala, c.goodsGroup);
  chksanbar->setChecked(c.warehouseOn);
  selectText(cmbanbar, c.warehouse);
  chkVAT->setChecked(c.showVat);
  // toggled fires only when a tick changes, so a box that already had the right tick would leave
  // its field as it was. The enabled states are therefore set outright.
  for (const auto& [box, field] : {std::pair<QCheckBox*, QComboBox*>{chkgroup, cmbgroup}, {chkkala, cmbkala},
                                   {chkshakhs, cmbshakhs}, {chkgroupashkhas, cmbgroupashkhas},
                                   {chkgroupkala, cmbgroupkala}, {chksanbar, cmbanbar}})
    field->setEnabled(box->isChecked());
  cmbfield->setEnabled(!c.groupOn);
}

// Replaces the whole form, edits that were not stored included. Without a preferences database the
// form keeps what it holds.
void InvoiceLineFilterDialog::load_boxes() {
  if (!prefDb_) return;
  InvoiceLineChoices c = loadInvoiceLineFilter(*prefDb_);
  // The VAT tick stays as it is on the form, whatever was stored: it starts off in a new dialog
  // and lasts as long as the dialog does.
  c.showVat = chkVAT->isChecked();
  setChoices(c);
}

// Writes what the boxes hold at this moment, not the value that went to apply_.
void InvoiceLineFilterDialog::save_boxes() {
  if (prefDb_) saveInvoiceLineFilter(*prefDb_, choices());
}

bool InvoiceLineFilterDialog::autoShow() const { return prefDb_ && invoiceLineAutoShow(*prefDb_); }

// The order counts: load the stored choices, adjust a copy and its dates, then put the copy back
// on the form. The base class gets the event when the form is ready.
void InvoiceLineFilterDialog::showEvent(QShowEvent* event) {
  load_boxes();
  InvoiceLineChoices c = choices();
  // Serving the archive window, the dialog opens with this choice off, whatever was stored.
  if (target_ == InvoiceLineTarget::Archive) c.archive = false;
  prepareFilterDates(c, todayShamsi());
  setChoices(c);
  // With "jozi" off the goods box completes what is typed.
  partialArticleSearch_ = loadInvoiceWindowPrefs(InvoiceKind::Sale).partialArticleSearch;
  if (partialArticleSearch_) {
    // Inline completion would lengthen the text past the single letter that eventFilter waits for
    // before it opens the search.
    cmbkala->setCompleter(nullptr);
  } else {
    auto* completer = new QCompleter(cmbkala->model(), cmbkala);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    cmbkala->setCompleter(completer);
  }
  InvoiceFilterDialog::showEvent(event);
}

void InvoiceLineFilterDialog::btnokClick() {
  normalizeFormDigits(this);
  // A run without showing skips the lookups, whose refusals put up a message and move the focus.
  // When shown, a ticked box must be empty, hold a listed text or hold one that can be resolved; a
  // refused text has been cleared by then and the dialog stays open.
  if (isVisible() && ((chkkala->isChecked() && !goodsLeft()) || (chkshakhs->isChecked() && !personLeft()))) return;
  InvoiceLineChoices c = choices();
  if (!passBasics(c)) return;
  // Out of the way before the list fills. From here on the run ends in accept(), even when the
  // fill failed.
  hide();
  // With no apply function set the run counts as applied. A failed fill leaves the stored choices
  // untouched.
  const bool applied = !apply_ || apply_(c, target_);
  if (applied && chksave->isChecked()) save_boxes();
  accept();
}

// Searches with the typed text, then makes the picked article the current item and moves on, or
// clears the box and returns the focus to it. The search dialog is shared, so its flag is set
// before each run.
void InvoiceLineFilterDialog::openGoodsSearch(const QString& typed) {
  // The search takes the focus away from the box; unguarded, that could send the single typed
  // letter to goodsLeft and have it refused.
  picking_ = true;
  GoodsSearchDialog& search = GoodsSearchDialog::shared(db_);
  search.ask4CreateArticle = false;
  search.setSearch(typed);
  const int result = search.exec();
  picking_ = false;
  const auto row = result == QDialog::Accepted ? search.currentRow() : std::nullopt;
  if (!row) {
    cmbkala->setEditText(QString());
    cmbkala->setFocus();
    return;
  }
  const QString item = goodsItemText(row->kala, row->anbarnum);
  if (cmbkala->findText(item) < 0) cmbkala->addItem(item);
  cmbkala->setCurrentIndex(cmbkala->findText(item));
  focusNextChild();
}

// Takes the same course as openGoodsSearch with a picker that lives for this call only; its
// cancelled() decides, not the result of exec().
void InvoiceLineFilterDialog::openPersonPicker(const QString& typed) {
  picking_ = true;
  PersonPickerDialog picker(db_, QString(), this);
  picker.setPickingMode();
  picker.setWindowTitle(listtext::pickPersonCaption());
  picker.cmbesmChange(typed);
  picker.ask4CreatePerson = false;
  picker.exec();
  picking_ = false;
  const auto chosen = picker.cancelled() ? std::nullopt : picker.chosen();
  if (!chosen) {
    cmbshakhs->setEditText(QString());
    cmbshakhs->setFocus();
    return;
  }
  chooseText(cmbshakhs, chosen->esm);
  focusNextChild();
}

// Empty or listed text passes at once, digits are looked up as an article code, and other text as
// a name. Typing 12 when there is an article 12 replaces the number with that article's item text.
// A miss warns, clears the box and returns false, which keeps btnokClick from going on.
bool InvoiceLineFilterDialog::goodsLeft() {
  const QString text = cmbkala->currentText().trimmed();
  if (text.isEmpty() || cmbkala->findText(text) >= 0) return true;
  QString refusal;
  if (isDigits(text)) {
    if (const auto row = articleByCode(db_, cleanNumber(text).toLongLong())) {
      chooseText(cmbkala, goodsItemText(row->kala, row->anbarnum));
      return true;
    }
    refusal = listtext::goodsCodeMissing(text);
  } else {
    QString name = text;
    QString warehouse;
    // Items are built from a name and a warehouse number, so typed text is split the same way
    // before the lookup.
    splitWarehouseTag(text, &name, &warehouse);
    if (const auto row = articleByName(db_, name, warehouse)) {
      chooseText(cmbkala, goodsItemText(row->kala, row->anbarnum));
      return true;
    }
    refusal = listtext::goodsNameMissing(text);
  }
  warn(windowTitle(), refusal);
  cmbkala->setEditText(QString());
  cmbkala->setFocus();
  return false;
}

bool InvoiceLineFilterDialog::personLeft() {
  const QString text = cmbshakhs->currentText().trimmed();
  if (text.isEmpty() || cmbshakhs->findText(text) >= 0) return true;
  QString refusal;
  // A plain 0 is looked up as a name, not as a code; 7 goes to personByCode.
  if (isDigits(text) && cleanNumber(text) != QLatin1String("0")) {
    if (const auto person = personByCode(db_, cleanNumber(text).toLongLong())) {
      chooseText(cmbshakhs, person->esm);
      return true;
    }
    refusal = listtext::personCodeMissing(text);
  } else {
    if (const auto person = personByName(db_, text)) {
      chooseText(cmbshakhs, person->esm);
      return true;
    }
    refusal = listtext::personNameMissing(text);
  }
  warn(windowTitle(), refusal);
  cmbshakhs->setEditText(QString());
  cmbshakhs->setFocus();
  return false;
}

bool InvoiceLineFilterDialog::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == cmbkala || watched == cmbshakhs) && !picking_) {
    // At the release the letter is already in the box, so a length of 1 marks the first one.
    // Digits open nothing: a code is typed in full and settled on leaving.
    if (event->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(event);
      auto* box = static_cast<QComboBox*>(watched);
      // The first letter typed opens the picker with it.
      if (!isControlKey(key->key()) && !key->text().isEmpty() && !(key->modifiers() & Qt::ControlModifier) &&
          box->currentText().size() == 1 && !isDigits(box->currentText())) {
        if (watched == cmbkala && partialArticleSearch_) openGoodsSearch(box->currentText());
        else if (watched == cmbshakhs) openPersonPicker(box->currentText());
        return true;
      }
    }
    // The event is not consumed, so the base class and the box still get it.
    if (event->type() == QEvent::FocusOut && userMovedFocus(watched, event)) {
      if (watched == cmbkala) goodsLeft();
      else personLeft();
    }
  }
  return InvoiceFilterDialog::eventFilter(watched, event);
}
