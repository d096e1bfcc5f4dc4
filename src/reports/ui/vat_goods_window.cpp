/*
 * Lists goods in a searchable grid and writes a VAT type to the current row or to all the rows
 * listed. The type, group and warehouse boxes become a filter that refresh() hands to the model's
 * load, while the search text narrows the proxy over rows already loaded. The grid shows that
 * proxy, so a grid row must pass through mapToSource before the model can give its code. Enter
 * leads the focus from a filter box to the search line, then to the type box, then to the save
 * button.
 */
#include "reports/ui/vat_goods_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "printing/ui/column_chooser_dialog.h"
#include "reports/vat_texts.h"

namespace {
// The column chooser and the restore in the constructor must use the same name, or a stored choice
// would not be found again.
const QString kVatGoodsGridName = QStringLiteral("frmVATMonitor");
}  // namespace

// The boxes are filled before their signals are connected, so filling them does not reload the
// list; the first load comes near the end.
VatGoodsWindow::VatGoodsWindow(Database& db, QWidget* parent)
    : QDialog(parent), db_(db), model_(new VatGoodsModel(this)), filter_(new GridSearchFilter(this)) {
  setObjectName(QStringLiteral("frmVATMonitor"));
  setWindowTitle(vattext::goodsCaption());
  setLayoutDirection(Qt::RightToLeft);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QGridLayout;
  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  edtSearch->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffc0; }"));
  cmbRep = new QComboBox(this);
  cmbRep->setObjectName(QStringLiteral("cmbRep"));
  // filter() passes the position of the entry on as typeIndex, so the order of these texts
  // matters.
  cmbRep->addItems({vattext::filterAll(), vattext::filterExempt(), vattext::filterIncluded(), vattext::filterAdded()});
  cmbgooroh = new QComboBox(this);
  cmbgooroh->setObjectName(QStringLiteral("cmbgooroh"));
  // Entry 0 stands for no restriction: filter() sets a group from index 1 upwards. The warehouse
  // box follows the same rule.
  cmbgooroh->addItem(vattext::allGroups());
  cmbgooroh->addItems(vatGoodsGroups(db_));
  cmbanbar = new QComboBox(this);
  cmbanbar->setObjectName(QStringLiteral("cmbanbar"));
  cmbanbar->addItem(vattext::allWarehouses());
  cmbanbar->addItems(vatGoodsWarehouses(db_));
  top->addWidget(buddyLabel(vattext::search(), edtSearch, this), 0, 0);
  top->addWidget(edtSearch, 0, 1);
  top->addWidget(buddyLabel(vattext::typeFilter(), cmbRep, this), 0, 2);
  top->addWidget(cmbRep, 0, 3);
  top->addWidget(buddyLabel(vattext::groupFilter(), cmbgooroh, this), 0, 4);
  top->addWidget(cmbgooroh, 0, 5);
  top->addWidget(buddyLabel(vattext::warehouseFilter(), cmbanbar, this), 0, 6);
  top->addWidget(cmbanbar, 0, 7);
  top->setColumnStretch(1, 2);
  top->setColumnStretch(3, 2);
  top->setColumnStretch(5, 1);
  top->setColumnStretch(7, 1);
  layout->addLayout(top);

  filter_->setSourceModel(model_);
  setVatGoodsColumnKinds(*filter_);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // The model comes before the widths below, because the header has no sections to resize without
  // it.
  DBGrid1->setModel(filter_);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  DBGrid1->setColumnWidth(kVgRow, 50);
  DBGrid1->setColumnWidth(kVgCod, 60);
  DBGrid1->setColumnWidth(kVgKala, 240);
  DBGrid1->setColumnWidth(kVgTypeText, 170);
  layout->addWidget(DBGrid1, 1);

  memDesc = new QLabel(this);
  memDesc->setObjectName(QStringLiteral("memDesc"));
  memDesc->setWordWrap(true);
  memDesc->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: #000080; border: 1px solid gray; "
                                        "padding: 4px; }"));
  memDesc->hide();
  layout->addWidget(memDesc);

  auto* bottom = new QHBoxLayout;
  cmbVAT = new QComboBox(this);
  cmbVAT->setObjectName(QStringLiteral("cmbVAT"));
  // The index in this box, 0 to 2, is the type number that gets saved.
  cmbVAT->addItems({vatTypeBoxText(0), vatTypeBoxText(1), vatTypeBoxText(2)});
  // Adding items would leave entry 0 chosen; -1 makes saveCurrent() ask for a type instead of
  // writing type 0 unasked.
  cmbVAT->setCurrentIndex(-1);
  btnSave = captioned(new QPushButton(this), vattext::saveOne());
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnAll = captioned(new QPushButton(this), vattext::changeAll());
  btnAll->setObjectName(QStringLiteral("btnAll"));
  bottom->addWidget(buddyLabel(vattext::changeTypeLabel(), cmbVAT, this));
  bottom->addWidget(cmbVAT, 1);
  bottom->addWidget(btnSave);
  bottom->addWidget(btnAll);
  bottom->addStretch(1);
  layout->addLayout(bottom);

  for (QWidget* w : {static_cast<QWidget*>(edtSearch), static_cast<QWidget*>(cmbRep),
                     static_cast<QWidget*>(cmbgooroh), static_cast<QWidget*>(cmbanbar), static_cast<QWidget*>(cmbVAT)})
    w->installEventFilter(this);

  connect(edtSearch, &QLineEdit::textChanged, this, [this](const QString& text) { search(text); });
  for (QComboBox* box : {cmbRep, cmbgooroh, cmbanbar})
    connect(box, &QComboBox::currentIndexChanged, this, guarded(this, [this] { refresh(); }));
  connect(cmbVAT, &QComboBox::currentIndexChanged, this, [this] { showExplanation(); });
  connect(btnSave, &QPushButton::clicked, this, guarded(this, [this] { saveCurrent(); }));
  connect(btnAll, &QPushButton::clicked, this, guarded(this, [this] { changeAll(); }));
  connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(vattext::visibleColumns(), this, [this] { chooseGridColumns(DBGrid1, kVatGoodsGridName); });
    menu.exec(DBGrid1->viewport()->mapToGlobal(at));
  });

  // A DbError in this load is reported here and the constructor goes on, so the window can still
  // open.
  try {
    refresh();
  } catch (const DbError& e) {
    failWith(windowTitle(), QString(), e);
  }
  // Comes after the default widths, so that a stored choice wins over them.
  restoreGridColumns(DBGrid1, kVatGoodsGridName);
  resize(1000, 600);
}

// Model, proxy and grid are all children that the base destructor deletes; the grid lets go of the
// proxy while both still exist.
VatGoodsWindow::~VatGoodsWindow() { DBGrid1->setModel(nullptr); }

VatGoodsFilter VatGoodsWindow::filter() const {
  VatGoodsFilter f;
  // An index of -1, nothing chosen, counts as the first entry.
  f.typeIndex = std::max(0, cmbRep->currentIndex());
  if (cmbgooroh->currentIndex() > 0) f.group = cmbgooroh->currentText();
  if (cmbanbar->currentIndex() > 0) f.warehouse = cmbanbar->currentText();
  return f;
}

void VatGoodsWindow::refresh() {
  // The code is remembered, not the row number, because the new load may move or drop the row.
  const qint64 cod = currentCode();
  model_->load(db_, filter());
  const int source = model_->rowOfCode(cod);
  // A row can be loaded yet hidden by the search; the mapped index is then invalid and the first
  // listed row is selected instead.
  const QModelIndex at = source >= 0 ? filter_->mapFromSource(model_->index(source, kVgKala)) : QModelIndex();
  if (at.isValid())
    selectRow(at.row());
  else if (filter_->rowCount() > 0)
    selectRow(0);
}

void VatGoodsWindow::search(const QString& text) {
  const QString shown = applyVatGoodsSearch(*filter_, text);
  if (shown != text) {
    // Without the blocker, setText would fire textChanged and enter search() again.
    const QSignalBlocker block(edtSearch);
    // setText moves the caret to the end, so its place is kept and put back for typing in the
    // middle of the text.
    const int caret = edtSearch->cursorPosition();
    edtSearch->setText(shown);
    edtSearch->setCursorPosition(caret);
  }
  if (filter_->rowCount() > 0) selectRow(0);
}

QList<qint64> VatGoodsWindow::listedCodes() const {
  QList<qint64> cods;
  // Walks the proxy, so hidden rows are left out: with 200 rows loaded and 3 matching the search,
  // 3 codes come back in screen order.
  for (int i = 0; i < filter_->rowCount(); ++i) cods << model_->row(filter_->mapToSource(filter_->index(i, 0)).row()).cod;
  return cods;
}

qint64 VatGoodsWindow::currentCode() const {
  const QModelIndex current = DBGrid1->currentIndex();
  // 0 means that no row is current; saveCurrent() relies on it to stop.
  if (!current.isValid()) return 0;
  return model_->row(filter_->mapToSource(current).row()).cod;
}

void VatGoodsWindow::saveCurrent() {
  const qint64 cod = currentCode();
  if (cod == 0) return;
  if (cmbVAT->currentIndex() < 0) {
    inform(windowTitle(), vattext::chooseType());
    cmbVAT->setFocus();
    return;
  }
  // Catching here lets the list be loaded again after a failed write, so the grid shows what is
  // stored.
  try {
    setGoodsVatType(db_, cod, cmbVAT->currentIndex());
  } catch (const std::exception& e) {
    failWith(windowTitle(), QString(), e);
    refresh();
    return;
  }
  refresh();
  edtSearch->setFocus();
}

void VatGoodsWindow::changeAll() {
  if (filter_->rowCount() == 0) return;
  // The index may still be -1 here. A false result then moves the focus to the type box; with a
  // type chosen it leaves the window as it is.
  if (changeListedVatTypes(db_, listedCodes(), cmbVAT->currentIndex()))
    refresh();
  else if (cmbVAT->currentIndex() < 0)
    cmbVAT->setFocus();
}

void VatGoodsWindow::showExplanation() {
  memDesc->setText(vatTypeExplanation(cmbVAT->currentIndex()));
  memDesc->show();
}

void VatGoodsWindow::selectRow(int proxyRow) {
  // currentCode() reads the current index, not the selection, so both are set together.
  DBGrid1->selectionModel()->setCurrentIndex(filter_->index(proxyRow, kVgKala),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // The first columns stay in sight at the right edge.
  DBGrid1->scrollTo(filter_->index(proxyRow, kVgRow));
}

void VatGoodsWindow::moveRow(int delta) {
  if (filter_->rowCount() == 0) return;
  // With 10 rows, Down on row 9 gives 10 and is clamped to 9. Without a current row, row() is -1,
  // so Down and Up both land on row 0. The check above keeps the upper bound from falling below 0.
  selectRow(std::clamp(DBGrid1->currentIndex().row() + delta, 0, filter_->rowCount() - 1));
}

bool VatGoodsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cmbVAT) {
    if (event->type() == QEvent::FocusIn) showExplanation();
    // Focus events are acted on but not swallowed; they go on to QDialog below.
    if (event->type() == QEvent::FocusOut && userMovedFocus(event)) memDesc->hide();
  }
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == edtSearch) {
    if (isEnter(key)) {
      cmbVAT->setFocus();
      return true;
    }
    // The grid row moves while the focus and the typed text stay in the search line.
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
      moveRow(key->key() == Qt::Key_Down ? 1 : -1);
      return true;
    }
  } else if (watched == cmbVAT) {
    if (isEnter(key)) {
      btnSave->setFocus();
      return true;
    }
    // Swallowed here, because QDialog would close the window on Escape.
    if (key->key() == Qt::Key_Escape) {
      memDesc->hide();
      return true;
    }
  } else if (isEnter(key)) {  // a filter
    edtSearch->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void VatGoodsWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Scrolling is repeated now that the grid is being shown, as the constructor selected the row
  // before the window had its final layout.
  if (filter_->rowCount() > 0) DBGrid1->scrollTo(filter_->index(DBGrid1->currentIndex().row(), kVgRow));
  edtSearch->setFocus();
}
