#include "goods/ui/goods_list_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/settings/ini_file.h"
#include "foundation/messages.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/ui/wait_window.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/text/values.h"
#include "goods/goods_item.h"
#include "goods/goods_search.h"
#include "goods/goods_texts.h"
#include "goods/goods_transfer.h"
#include "goods/ui/bulk_price_dialog.h"
#include "goods/ui/goods_filter_dialog.h"
#include "goods/ui/goods_item_dialog.h"
#include "goods/ui/goods_print.h"
#include "goods/ui/goods_search_dialog.h"
#include "goods/ui/goods_transfer_dialog.h"
#include "printing/ui/excel_export_dialog.h"
#include "books/session.h"
#include "books/startup_settings.h"

namespace {
Tfrmanbar* gInstance = nullptr;
}

QString listWidthFilePath() { return appFolder() + QStringLiteral("lvsizes.sad"); }

Tfrmanbar* Tfrmanbar::instance() { return gInstance; }

Tfrmanbar::Tfrmanbar(Database& db, Database* prefDb, QWidget* parent) : QWidget(parent), db_(db), prefDb_(prefDb) {
  if (gInstance) gInstance->close();
  gInstance = this;
  setObjectName(QStringLiteral("frmanbar"));
  setWindowTitle(gtext::bookWarehouse());
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);
  const StartupSettings& s = startupSettings();

  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);

  cmbsearch = new QComboBox(this);
  cmbsearch->setEditable(true);
  cmbsearch->setToolTip(gtext::searchHint());
  cmbsearch->setInsertPolicy(QComboBox::NoInsert);
  cmbsearch->lineEdit()->installEventFilter(this);
  installComboQuoteGuard(cmbsearch);
  cmbsearch->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cmbsearch, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // "جستجوي جزيي": the partial search of the invoice windows, kept in the program's ini file.
    QMenu popup;
    QAction* partial = popup.addAction(gtext::partialSearch());
    partial->setCheckable(true);
    partial->setChecked(IniFile::read(programIniPath(), QStringLiteral("form2"), QStringLiteral("jozi"),
                                      QStringLiteral("1")) != QLatin1String("0"));
    if (popup.exec(cmbsearch->mapToGlobal(at)) == partial) {
      try {
        IniFile::write(programIniPath(), QStringLiteral("form2"), QStringLiteral("jozi"),
                       partial->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
      } catch (const AppError& e) {
        fail(windowTitle(), e.text());
      }
    }
  });
  left->addWidget(cmbsearch);

  model_ = new GoodsListModel(this);
  view_ = new QTableView(this);
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  view_->setMouseTracking(s.listHotTrack);
  view_->installEventFilter(this);
  left->addWidget(view_, 1);
  defaultColumnWidths();

  auto* totals = new QHBoxLayout;
  auto readOnly = [this](const QString& hint) {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    e->setToolTip(hint);
    return e;
  };
  edtSumBuy = readOnly(gtext::buyTotalHint());
  edtSumSale = readOnly(gtext::saleTotalHint());
  edtBarcode = readOnly(QString());
  totals->addWidget(new QLabel(gtext::buyTotal(), this));
  totals->addWidget(edtSumBuy);
  totals->addWidget(new QLabel(gtext::saleTotal(), this));
  totals->addWidget(edtSumSale);
  auto* barcodeLabel = new QLabel(gtext::colBarcode(), this);
  totals->addWidget(barcodeLabel);
  totals->addWidget(edtBarcode);
  barcodeLabel->setVisible(s.useBarcode);
  edtBarcode->setVisible(s.useBarcode);
  left->addLayout(totals);

  pricesStrip_ = new QWidget(this);
  auto* strip = new QHBoxLayout(pricesStrip_);
  strip->setContentsMargins(0, 0, 0, 0);
  edtP2_ = readOnly(QString());
  edtP3_ = readOnly(QString());
  edtP4_ = readOnly(QString());
  strip->addWidget(new QLabel(gtext::sale2(), pricesStrip_));
  strip->addWidget(edtP2_);
  strip->addWidget(new QLabel(gtext::sale3(), pricesStrip_));
  strip->addWidget(edtP3_);
  strip->addWidget(new QLabel(gtext::sale4(), pricesStrip_));
  strip->addWidget(edtP4_);
  pricesStrip_->setVisible(s.useMultiPrice);
  left->addWidget(pricesStrip_);

  auto* buttons = new QVBoxLayout;
  outer->addLayout(buttons);
  auto button = [this, buttons](const QString& caption, auto slot) {
    auto* b = new QPushButton(caption, this);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    return b;
  };
  btnNew = button(gtext::newGoodsButton(), [this] { newItem(false); });
  btnService = button(gtext::newServiceButton(), [this] { newItem(true); });
  btnChange = button(gtext::changeButton(), [this] { changeSelected(); });
  btnDelete = button(gtext::deleteButton(), [this] { deleteSelected(); });
  btnTransfer = button(gtext::transferButton(), [this] { transferSelected(); });
  btnPrint = button(gtext::printButton(), [this] { printList(); });
  btnSort = button(gtext::sortButton(), [this] { sort_->exec(); });
  btnSum = button(gtext::sumButton(), [this] { showSums(); });
  btnDetails = button(gtext::detailsButton(), [this] { toggleDetails(); });
  btnRefresh = button(gtext::refreshButton(), [this] { refresh(); });
  btnExcel = button(gtext::excelButton(), [this] { exportExcel(); });
  buttons->addStretch();

  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu popup;
    popup.addAction(gtext::newGoodsButton(), this, [this] { newItem(false); });
    popup.addAction(gtext::changeMenu(), this, [this] { changeSelected(); });
    popup.addAction(gtext::deleteMenu(), this, [this] { deleteSelected(); });
    popup.addSeparator();
    popup.addAction(gtext::selectAll(), view_, &QTableView::selectAll);
    popup.addAction(gtext::selectInvert(), this, [this] {
      const QList<int> chosen = selectedRows();
      QList<int> others;
      for (int i = 0; i < model_->rowCount(); ++i)
        if (!chosen.contains(i)) others << i;
      selectRows(others);
    });
    popup.addAction(gtext::selectNone(), view_, &QTableView::clearSelection);
    popup.addSeparator();
    popup.addAction(gtext::bulkPriceMenu(), this, [this] { bulkPrice(); });
    popup.addAction(gtext::sumButton(), this, [this] { showSums(); });
    popup.addAction(gtext::detailsButton(), this, [this] { toggleDetails(); });
    popup.addAction(gtext::printButton(), this, [this] { printList(); });
    popup.addSeparator();
    popup.addAction(gtext::saveWidthsMenu(), this, [this] { saveColumnWidths(); });
    popup.addAction(gtext::defaultWidthsMenu(), this, [this] { defaultColumnWidths(); });
    popup.addAction(gtext::repaintMenu(), view_->viewport(), [this] { view_->viewport()->update(); });
    popup.exec(view_->viewport()->mapToGlobal(at));
  });
  connect(view_, &QTableView::doubleClicked, this, [this] { changeSelected(); });
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { currentChanged(); });

  sort_ = new Tfrmsortanbar(db_, prefDb_, this);
  sort_->setApply([this](const GoodsFilterChoices& c) { return applyFilter(c); });

  // Stored column widths; the warehouse column is hidden with one warehouse.
  QList<int> widths;
  if (readWidthFile(listWidthFilePath(), kGoodsListWidthTag, kGoodsColumnCount - 3, &widths)) {
    bool any = false;
    for (int w : widths) any = any || w > 0;
    if (any)
      for (int c = 0; c < widths.size(); ++c) view_->setColumnWidth(c, widths[c]);
  }
  if (!getMultipleInventory()) view_->setColumnWidth(kColWarehouse, 0);
  loadFormPos(this);
  OpenLists::add(this);
}

Tfrmanbar::~Tfrmanbar() {
  OpenLists::remove(this);
  if (gInstance == this) gInstance = nullptr;
}

PostingContext Tfrmanbar::context() const {
  return PostingContext{db_, Session::instance().currentUser(), Session::instance().workingDate()};
}

bool Tfrmanbar::applyFilter(const GoodsFilterChoices& choices) {
  QWidget* over = window();
  try {
    const bool several = hasSeveralWarehouses(db_);
    const GoodsQuery query = buildGoodsQuery(db_, choices);
    const int total = db_.scalar(QStringLiteral("SELECT count(*) FROM anbar")).toInt();
    beginWaitGauge(total, over);
    model_->fill(db_, query, several, [](int done) { return waitStep(done); });
    endWait(over);
  } catch (const AppError& e) {
    endWait(over);
    fail(windowTitle(), e.text());
    return false;
  } catch (const DbError& e) {
    endWait(over);
    fail(windowTitle(), adoErrorText(e));
    return false;
  }
  updateTotals();
  cmbsearch->clear();
  if (model_->rowCount() > 0) selectRows({0});
  return true;
}

void Tfrmanbar::refresh() { applyFilter(sort_->choices()); }

void Tfrmanbar::updateTotals() {
  edtSumBuy->setText(formatAmount(model_->buyTotal()));
  edtSumSale->setText(formatAmount(model_->saleTotal()));
}

void Tfrmanbar::currentChanged() {
  const int row = view_->currentIndex().row();
  if (row < 0 || row >= model_->rowCount()) return;
  edtBarcode->setText(model_->row(row).barcode);
  edtP2_->setText(model_->cellText(row, kColP2));
  edtP3_->setText(model_->cellText(row, kColP3));
  edtP4_->setText(model_->cellText(row, kColP4));
}

QList<int> Tfrmanbar::selectedRows() const {
  QList<int> rows;
  for (const QModelIndex& i : view_->selectionModel()->selectedRows()) rows << i.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

void Tfrmanbar::selectRows(const QList<int>& rows) {
  QItemSelection selection;
  for (int r : rows) selection.select(model_->index(r, 0), model_->index(r, kGoodsColumnCount - 1));
  view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (!rows.isEmpty()) view_->selectionModel()->setCurrentIndex(model_->index(rows.first(), kColName), QItemSelectionModel::NoUpdate);
}

bool Tfrmanbar::exactlyOneSelected(const QString& caption) {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    inform(caption, gtext::noRowSelected());
    return false;
  }
  if (rows.size() > 1) {
    inform(caption, gtext::moreThanOneRow());
    return false;
  }
  return true;
}

void Tfrmanbar::newItem(bool service) {
  Tfrmnewkala dialog(context(), 2, this);
  dialog.prepareNew(service);
  dialog.setStayOpenAfterSave(true);
  dialog.exec();
}

void Tfrmanbar::changeSelected() {
  if (!exactlyOneSelected(gtext::changeItemCaption())) return;
  const GoodsRow row = model_->row(selectedRows().first());
  std::optional<GoodsChangeOpening> opening;
  try {
    opening = openGoodsChange(db_, row.cod);
  } catch (const DbError& e) {
    fail(gtext::changeItemCaption(), adoErrorText(e));
    return;
  }
  if (!opening) {
    refresh();
    return;
  }
  Tfrmnewkala dialog(context(), 2, this);
  dialog.prepareChange(*opening);
  dialog.exec();
}

void Tfrmanbar::deleteSelected() {
  const QList<int> rows = selectedRows();
  QList<GoodsRef> refs;
  for (int r : rows) refs << GoodsRef{model_->row(r).cod, model_->row(r).kala, model_->row(r).anbarnum};
  QWidget* over = window();
  bool waiting = false;
  const GoodsDeleteResult result = deleteGoodsItems(context(), refs, [&](int done) {
    if (!waiting) {
      beginWaitProgress(refs.size(), over);
      waiting = true;
    }
    return waitStep(done);
  });
  if (waiting) endWait(over);
  if (!result.asked) return;
  lvindex = rows.isEmpty() ? 0 : rows.first();
  activateList();
}

void Tfrmanbar::transferSelected() {
  if (!exactlyOneSelected(gtext::changeItemCaption())) return;
  const GoodsRow row = model_->row(selectedRows().first());
  Tfrmtransfer dialog(context(), row, transferDestinations(db_, row.kala, row.anbarnum), this);
  dialog.exec();
}

void Tfrmanbar::bulkPrice() {
  const bool all = ask(gtext::bulkPriceMenu(), gtext::bulkAllQuestion());
  if (all) view_->selectAll();
  if (selectedRows().isEmpty()) {
    fail(gtext::bulkPriceMenu(), gtext::noGoodsChosen());
    return;
  }
  TfrmSetPrice dialog(db_, [this] {
    QList<qint64> codes;
    for (int r : selectedRows()) codes << model_->row(r).cod;
    return codes;
  }, all, this);
  dialog.exec();
  refresh();
}

void Tfrmanbar::showSums() {
  const QList<int> rows = selectedRows();
  double sale = 0;
  double buy = 0;
  if (rows.size() < 2) {
    sale = model_->saleTotal();
    buy = model_->buyTotal();
  } else {
    for (int r : rows) {
      sale += model_->saleValue(r);
      buy += model_->buyValue(r);
    }
  }
  inform(gtext::sumCaption(), gtext::saleSumPrefix() + formatAmount(sale) + QLatin1Char('\r') + gtext::buySumPrefix() + formatAmount(buy));
}

void Tfrmanbar::printList() {
  if (selectedRows().isEmpty()) {
    inform(gtext::printCaption(), gtext::noRowSelected());
    return;
  }
  printGoodsList(view_, *model_);
}

void Tfrmanbar::exportExcel() {
  QMenu popup;
  QAction* in = popup.addAction(gtext::excelIn());
  in->setEnabled(false);  // the goods import from Excel is a window of its own, not built yet
  QAction* out = popup.addAction(gtext::excelOut());
  if (popup.exec(btnExcel->mapToGlobal(QPoint(0, btnExcel->height()))) == out) ExcelExportDialog::createForm(view_);
}

void Tfrmanbar::toggleDetails() {
  detailsShown_ = !detailsShown_;
  const int minimum[] = {78, 72, 65, 65};
  for (int c = kColSaleValue; c <= kColBuy; ++c)
    view_->setColumnWidth(c, detailsShown_ ? std::max(view_->columnWidth(c) <= 64 ? 65 : view_->columnWidth(c),
                                                      minimum[c - 1])
                                           : 0);
}

void Tfrmanbar::saveColumnWidths() {
  QList<int> widths;
  for (int c = 0; c <= kGoodsColumnCount - 4; ++c) widths << view_->columnWidth(c);
  QString error;
  if (!writeWidthFile(listWidthFilePath(), kGoodsListWidthTag, widths, false, &error))
    fail(windowTitle(), gtext::programError() + error);
}

void Tfrmanbar::defaultColumnWidths() {
  const QList<int> widths = goodsDefaultColumnWidths();
  for (int c = 0; c < widths.size(); ++c) view_->setColumnWidth(c, widths[c]);
  detailsShown_ = false;
}

void Tfrmanbar::searchEnter() {
  const int row = findGoodsRow(*model_, cmbsearch->currentText());
  if (row < 0) {
    inform(gtext::searchCaption(), gtext::notInList());
    return;
  }
  selectRows({row});
  view_->scrollTo(model_->index(row, kColName));
  view_->setFocus();
  cmbsearch->setCurrentText(model_->row(row).kala);
}

void Tfrmanbar::openSearchPicker(const QString& first) {
  TfrmSearchKala& picker = TfrmSearchKala::shared(db_);
  picker.ask4CreateArticle = false;
  picker.setSearch(first);
  if (picker.exec() != QDialog::Accepted || !picker.currentRow()) return;
  const GoodsSearchRow chosen = *picker.currentRow();
  GoodsRow asRow;
  asRow.kala = chosen.kala;
  asRow.anbarnum = chosen.anbarnum;
  const QString entry = goodsSearchEntry(asRow, model_->severalWarehouses());
  if (cmbsearch->findText(entry) < 0) cmbsearch->addItem(entry);
  cmbsearch->setCurrentText(QString::number(chosen.cod));
  searchEnter();
}

int Tfrmanbar::listRowCount() const { return model_->rowCount(); }

int Tfrmanbar::listSelectedRow() const {
  const QList<int> rows = selectedRows();
  return rows.isEmpty() ? -1 : rows.first();
}

bool Tfrmanbar::isActiveList() const {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
  return isActiveWindow();
}

void Tfrmanbar::activateList() {
  if (lvindex == -1) return;
  const int keep = lvindex;
  refresh();
  view_->clearSelection();
  const int row = clampListIndex(keep, model_->rowCount());
  if (row >= 0) selectRows({row});
  lvindex = -1;
}

bool Tfrmanbar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cmbsearch->lineEdit() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (key->modifiers() & Qt::ShiftModifier) view_->setFocus();
      else searchEnter();
      return true;
    }
    if (!isControlKey(key->key()) && !key->text().isEmpty() && key->text() != QLatin1String("\"")) {
      openSearchPicker(key->text());
      return true;
    }
  }
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && btnDelete->isEnabled()) {
      deleteSelected();
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      changeSelected();
      return true;
    }
  }
  if (watched == parentWidget() && event->type() == QEvent::WindowActivate && lvindex != -1) activateList();
  return QWidget::eventFilter(watched, event);
}

void Tfrmanbar::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if (event->key() == Qt::Key_Question && (event->modifiers() & Qt::ControlModifier)) {
    view_->setFocus();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Tfrmanbar::closeEvent(QCloseEvent* event) {
  saveFormPos(this);
  if (gInstance == this) gInstance = nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->deleteLater();
  QWidget::closeEvent(event);
}
