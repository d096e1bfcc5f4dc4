/*
 * Opens the hub's current list into a table of lines with three totals below it. Each fill asks
 * the hub which of its two views is on, passes that view's filter and a progress callback to the
 * model, then copies the model's totals into the boxes. The sum message works on the selected
 * rows, and printing requires a selection. Closing only hides the window, so its lines and column
 * widths are still there when it is shown again.
 */
#include "construction/ui/project_drilldown_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "books/startup_settings.h"
#include "construction/construction_texts.h"
#include "construction/ui/hub_filter_dialogs.h"
#include "construction/ui/project_hub_window.h"
#include "foundation/messages.h"
#include "foundation/settings/program_folders.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/wait_window.h"
#include "printing/print_settings.h"

namespace ct = constructiontext;

namespace {

// The column widths of the list, in the folder of the lists' own widths.
QString drilldownWidthFile() { return QStringLiteral("GSize/BfrmRiz_ListView1"); }

QLineEdit* drilldownTotalBox(QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setReadOnly(true);
  box->setAlignment(Qt::AlignRight);
  return box;
}

}  // namespace

// The hub is kept as a plain pointer and read at every fill and print, so it has to outlive this
// window. The table comes from the ListWindow base; only the model is created here.
ProjectDrilldownWindow::ProjectDrilldownWindow(ProjectHubWindow* hub)
    : ListWindow({}, Remember::Nothing, hub), hub_(hub) {
  // A window of its own over the hub, not modal.
  setWindowFlags(Qt::Dialog);
  setObjectName(QStringLiteral("BfrmRiz"));
  setWindowTitle(QStringLiteral("جزييات"));
  setLayoutDirection(Qt::RightToLeft);

  searchBox()->hide();
  model_ = new ProjectDrilldownModel(this);
  auto* outer = new QVBoxLayout(this);
  QTableView* table = view();
  // The model comes first because hiding and sizing need columns that exist.
  table->setModel(model_);
  // The lines read left to right in their columns, the description widest.
  table->setLayoutDirection(Qt::LeftToRight);
  table->setColumnHidden(kDrillNone, true);
  // Indexed by column number; entry 0 goes unused as the loop starts at 1. The array has ten
  // entries, so kDrillColumns may not grow beyond 10 without adding widths.
  const int widths[] = {0, 110, 100, 100, 90, 90, 300, 80, 150, 45};
  for (int c = 1; c < kDrillColumns; ++c) table->setColumnWidth(c, widths[c]);
  table->horizontalHeader()->setSectionResizeMode(kDrillDescription, QHeaderView::Stretch);
  outer->addWidget(table, 1);
  // The width file lies in this folder, so the folder is made before a close can save to it.
  // Restoring comes after the default widths above, which lets stored ones replace them.
  QDir().mkpath(appFolder() + QStringLiteral("GSize"));
  setWidthFile(drilldownWidthFile(), kDrillColumns);
  restoreColumnWidths();

  auto* panel = new QHBoxLayout;
  outer->addLayout(panel);
  auto* totals = new QGridLayout;
  panel->addLayout(totals);
  edtbed = drilldownTotalBox(this);
  edtbes = drilldownTotalBox(this);
  edtmondeh = drilldownTotalBox(this);
  totals->addWidget(new QLabel(QStringLiteral("بدهكار/دريافتي"), this), 0, 0);
  totals->addWidget(edtbed, 0, 1);
  totals->addWidget(new QLabel(QStringLiteral("بستانكار/پرداختي"), this), 0, 2);
  totals->addWidget(edtbes, 0, 3);
  totals->addWidget(new QLabel(QStringLiteral("مجموع"), this), 0, 4);
  totals->addWidget(edtmondeh, 0, 5);
  panel->addStretch(1);
  // Buttons line up in the order of these calls. The slot parameter is generic so that each lambda
  // can be passed as it is, and each one is connected through guarded.
  auto button = [this, panel](const QString& caption, auto slot) {
    auto* b = captioned(new QPushButton(this), caption);
    connect(b, &QPushButton::clicked, this, guarded(this, slot));
    panel->addWidget(b);
    return b;
  };
  BitBtn15 = button(QStringLiteral("چاپ"), [this] { printLines(); });
  BitBtn16 = button(QStringLiteral("مجموع"), [this] { showSum(); });
  BitBtn1 = button(QStringLiteral("باز خواني اطلاعات"), [this] { fill(); });
  BitBtn7 = button(QStringLiteral("بازگشت"), [this] { close(); });

  // The colour follows the text of the box, read back as a number: -1500 turns red, 1500 blue, 0
  // black. Connected before the first showTotals below, so the first text is coloured by the same
  // rule.
  connect(edtmondeh, &QLineEdit::textChanged, this, [this](const QString& text) {
    const double v = toFloat(text);
    QPalette p = edtmondeh->palette();
    p.setColor(QPalette::Text, v < 0 ? QColor(Qt::red) : v > 0 ? QColor(Qt::blue) : QColor(Qt::black));
    edtmondeh->setPalette(p);
  });

  auto* menu = new QMenu(this);
  captioned(menu->addAction(QString(), table, &QTableView::selectAll), QStringLiteral("انتخاب همه"));
  captioned(menu->addAction(QString(), table, &QTableView::clearSelection), QStringLiteral("انتخاب هيچكدام"));
  menu->addSeparator();
  captioned(menu->addAction(QString(), this, [this] { exportRows(); }), QStringLiteral("خروجی اکسل"));
  setListMenu(menu);
  showTotals();
  resize(1200, 600);
}

ProjectDrilldownWindow::~ProjectDrilldownWindow() = default;

// Does not show the window itself: a caller that finds it hidden has to show it.
void ProjectDrilldownWindow::fill() {
  QWidget* over = this;
  bool waiting = false;
  // The flag makes this harmless when no progress window was opened, for instance when the fill
  // fails or ends before its first step.
  auto closeWait = [&] {
    if (waiting) endWait(over);
    waiting = false;
  };
  // The gauge opens at the first step because the total is known only then. The result of waitStep
  // goes back to the model, which runs the loop.
  auto step = [&](int done, int total) {
    if (!waiting) {
      beginWaitGauge(total, over);
      waiting = true;
    }
    return waitStep(done);
  };
  try {
    // View and filter are read from the hub at this moment, so a refill follows what was changed
    // there since. The deals view goes with sort2, the persons view with sort1 and the currency
    // word.
    if (hub_->radkol->isChecked())
      model_->fillDeals(hub_->database(), hub_->projectId(), hub_->sort2->choices(), step);
    else
      model_->fillPersons(hub_->database(), hub_->projectId(), hub_->sort1->choices(),
                          startupSettings().currencyWord, step);
  } catch (...) {
    // The progress closes and the window is usable again; the lines built
    // before the error stay with their totals.
    closeWait();
    showTotals();
    throw;
  }
  closeWait();
  showTotals();
  // The window may already be open behind others when it is filled again, so it is brought to the
  // front.
  raise();
  activateWindow();
}

void ProjectDrilldownWindow::showTotals() {
  edtmondeh->setText(formatAmount(model_->balance()));
  edtbes->setText(formatAmount(model_->creditTotal()));
  edtbed->setText(formatAmount(model_->debitTotal()));
}

void ProjectDrilldownWindow::showSum() {
  inform(QStringLiteral("مجموع"), drilldownSumText(*model_, selectedRows()));
}

// Needs at least one selected row and otherwise only warns. The footer takes its figures from the
// three boxes, so it shows the totals of the whole list even when few rows are selected.
void ProjectDrilldownWindow::printLines() {
  if (selectedRows().isEmpty()) {
    warn(ct::printCaption(), ct::noRowSelected());
    return;
  }
  GridPrintOptions options;
  options.dateColumn = kDrillDate;
  options.firstColumn = kDrillBalance;
  const PrintSettings settings = currentPrintSettings();
  printRows(hub_->windowTitle(), drilldownPrintFooter(edtbed->text(), edtbes->text(), edtmondeh->text()), options,
            settings);
}

// A failure to save the widths is taken into a local string and does not hold up the closing.
// Ignoring the event stops Qt from carrying out the close, so hiding has to be done by hand. The
// return button comes through here too, by way of close.
void ProjectDrilldownWindow::closeEvent(QCloseEvent* event) {
  QString error;
  saveColumnWidths(&error);
  // Hidden, kept by the hub for its next "جزييات".
  hide();
  event->ignore();
}
