/*
 * Takes one movement of a material between the current project and another, checks it and stores
 * it through saveMaterialsTransfer. The constructor builds the form, typedTransfer turns the
 * widgets into a record, and save tests that record from top to bottom, stopping at the first
 * failing entry with the focus near it. The other project's id lives in otherId_, since the two
 * project fields are for display. outcome_ carries the result out to openMaterialsTransfer, which
 * runs the window modally.
 */
#include "construction/ui/materials_transfer_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/startup_settings.h"
#include "books/ui/column_limits.h"
#include "construction/construction_texts.h"
#include "construction/item_lists.h"
#include "construction/projects.h"
#include "construction/ui/deal_entry_parts.h"
#include "construction/ui/project_dialogs.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/failures.h"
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

MaterialsTransferWindow::MaterialsTransferWindow(Database& db, qint64 projectId, const QString& projectName,
                                                 QWidget* parent)
    : QDialog(parent), db_(db), projectId_(projectId), projectName_(projectName) {
  setObjectName(QStringLiteral("TBFrmTransfer"));
  setWindowTitle(ct::transferCaption());
  const PostingContext ctx = currentPostingContext(db);
  // Taken once at opening and shown in dedttv; the record gets this same text, however long the
  // window stays open before saving.
  tarikhv_ = ctx.nowDateTime();
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  auto label = [this](const QString& text) { return new QLabel(text, this); };

  edttarikh = new DateEdit(this);
  edttarikh->setDate(ctx.today());
  auto* kindBox = new QGroupBox(QStringLiteral("نوع"), this);
  auto* kinds = new QHBoxLayout(kindBox);
  // Neither button starts checked, so typedTransfer gives an empty kind until the user chooses and
  // save can ask for it.
  radafzayesh = new QRadioButton(transferIncrease(), kindBox);
  radkahesh = new QRadioButton(transferDecrease(), kindBox);
  kinds->addWidget(radafzayesh);
  kinds->addWidget(radkahesh);
  auto* kindGroup = new QButtonGroup(this);
  kindGroup->addButton(radafzayesh);
  kindGroup->addButton(radkahesh);
  dcmbmasaleh = makeItemListBox(this, materialsListFile());
  limitToColumn(dcmbmasaleh, QStringLiteral("utrans"), QStringLiteral("mname"));
  dedtsize = new AmountEdit(this);
  dedtsize->setDecimalsAllowed(startupSettings().decimalsAllowed);
  dcmbvahed = makeItemListBox(this, unitListFile());
  limitToColumn(dcmbvahed, QStringLiteral("utrans"), QStringLiteral("tvahed"));
  dedtprice = new AmountEdit(this);
  dedtprice->setDecimalsAllowed(startupSettings().decimalsAllowed);
  // Code and name cannot be typed. setOtherProject fills them together with otherId_, which keeps
  // the shown project and the stored id the same.
  dedtcode = new QLineEdit(this);
  dedtcode->setReadOnly(true);
  dedtcode->setFocusPolicy(Qt::NoFocus);
  dedtcode->setMaximumWidth(80);
  dedtprjname = new QLineEdit(this);
  dedtprjname->setReadOnly(true);
  dedtprjname->setFocusPolicy(Qt::NoFocus);
  btnprjsel = new QPushButton(QStringLiteral("..."), this);
  // Push buttons in a dialog are auto-default; without this, Enter could press "..." instead of
  // the dialog's own default button.
  btnprjsel->setAutoDefault(false);
  edtsum = new QLineEdit(this);
  edtsum->setReadOnly(true);
  edtsum->setFocusPolicy(Qt::NoFocus);
  dcmbakhsh = makeItemListBox(this, sectionListFile());
  limitToColumn(dcmbakhsh, QStringLiteral("utrans"), QStringLiteral("bakhsh"));
  dedttv = new QLineEdit(tarikhv_, this);
  dedttv->setReadOnly(true);
  dedttv->setFocusPolicy(Qt::NoFocus);
  dedttv->setLayoutDirection(Qt::LeftToRight);

  int row = 0;
  grid->addWidget(label(QStringLiteral("تاريخ")), row, 0);
  grid->addWidget(edttarikh, row, 1);
  grid->addWidget(kindBox, row, 2, 1, 2);
  ++row;
  grid->addWidget(label(QStringLiteral("نام مصالح")), row, 0);
  grid->addWidget(dcmbmasaleh, row, 1, 1, 3);
  ++row;
  grid->addWidget(label(QStringLiteral("به مقدار")), row, 0);
  grid->addWidget(dedtsize, row, 1);
  grid->addWidget(label(QStringLiteral("واحد")), row, 2);
  grid->addWidget(dcmbvahed, row, 3);
  ++row;
  grid->addWidget(label(QStringLiteral("قيمت هر واحد")), row, 0);
  grid->addWidget(dedtprice, row, 1);
  grid->addWidget(label(QStringLiteral("قيمت نهايي")), row, 2);
  grid->addWidget(edtsum, row, 3);
  ++row;
  grid->addWidget(label(QStringLiteral("پروژه")), row, 0);
  auto* projectRow = new QHBoxLayout;
  projectRow->addWidget(dedtcode);
  projectRow->addWidget(dedtprjname, 1);
  projectRow->addWidget(btnprjsel);
  grid->addLayout(projectRow, row, 1, 1, 3);
  ++row;
  grid->addWidget(label(QStringLiteral("بخش")), row, 0);
  grid->addWidget(dcmbakhsh, row, 1);
  grid->addWidget(label(QStringLiteral("تاريخ ورود")), row, 2);
  grid->addWidget(dedttv, row, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  const OkCancel buttons = addOkCancelRow(outer, this, QStringLiteral("ثبت"), QStringLiteral("انصراف"));
  btnok = buttons.ok;
  btncan = buttons.cancel;
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { save(); }));
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnprjsel, &QPushButton::clicked, this, guarded(this, [this] { chooseOtherProject(); }));
  for (AmountEdit* e : {dedtsize, dedtprice}) connect(e, &QLineEdit::textChanged, this, [this] { showTotal(); });
  // These widgets need the filter so that Enter can walk through the form. The read-only fields
  // are left out because they take no focus.
  for (QWidget* w : std::initializer_list<QWidget*>{edttarikh, radafzayesh, radkahesh, dcmbmasaleh, dedtsize,
                                                    dcmbvahed, dedtprice, btnprjsel, dcmbakhsh, btnok, btncan})
    w->installEventFilter(this);
  // No textChanged has reached showTotal yet, so the total is filled once here.
  showTotal();
  resize(560, 320);
  edttarikh->setFocus();
}

// For display: 12.5 units at 4000 show 50000. save does not read this field back but asks the
// record for its total.
void MaterialsTransferWindow::showTotal() { edtsum->setText(formatAmount(dedtsize->value() * dedtprice->value())); }

// The id, code and name must change together, because typedTransfer takes topid from otherId_ but
// toname from the text of dedtprjname.
void MaterialsTransferWindow::setOtherProject(qint64 id, const QString& name) {
  otherId_ = id;
  dedtcode->setText(QString::number(id));
  dedtprjname->setText(name);
}

// Cancelling the picker, or accepting it with nothing chosen, keeps the project chosen before.
void MaterialsTransferWindow::chooseOtherProject() {
  ProjectPickerDialog picker(db_, this);
  if (picker.exec() != QDialog::Accepted) return;
  if (const auto p = picker.chosen()) setOtherProject(p->proId, p->pname);
}

// Reads the form as it stands and checks nothing, so the record may have an empty kind, empty
// names or a topid of 0; save tests for these. Trimming makes an entry of spaces count as empty.
MaterialsTransfer MaterialsTransferWindow::typedTransfer() const {
  MaterialsTransfer t;
  t.fpid = projectId_;
  t.projectName = projectName_;
  t.topid = otherId_;
  t.toname = dedtprjname->text();
  t.kind = radafzayesh->isChecked() ? transferIncrease() : radkahesh->isChecked() ? transferDecrease() : QString();
  t.mname = dcmbmasaleh->currentText().trimmed();
  t.tsize = dedtsize->value();
  t.tvahed = dcmbvahed->currentText().trimmed();
  t.tprice = dedtprice->value();
  t.tarikh = asciiDigits(edttarikh->text());
  t.tarikhv = tarikhv_;
  t.bakhsh = dcmbakhsh->currentText().trimmed();
  return t;
}

void MaterialsTransferWindow::save() {
  const QString caption = windowTitle();
  // Must come before the date check and typedTransfer, so that both read the fields as this call
  // leaves them.
  normalizeFormDigits(this);
  if (!validateShamsiDate(edttarikh, true)) {
    edttarikh->setFocus();
    return;
  }
  // The checks below and the save work on this one record, so what was checked is what gets
  // stored.
  const MaterialsTransfer t = typedTransfer();
  if (t.kind.isEmpty()) {
    showDlg(1, caption, ct::transferKindMissing());
    radafzayesh->setFocus();
    return;
  }
  if (t.mname.isEmpty()) {
    showDlg(1, caption, ct::transferMaterialMissing());
    dcmbmasaleh->setFocus();
    return;
  }
  if (t.tvahed.isEmpty()) {
    showDlg(1, caption, ct::transferUnitMissing());
    dcmbvahed->setFocus();
    return;
  }
  // Quantity 0 at price 500 makes a total of 0 and is put to the user here; a false result goes
  // back to the quantity with the window still open.
  if (!confirmNonPositive(shortestDecimal(t.total()), ct::transferTotalNotPositive())) {
    dedtsize->setFocus();
    return;
  }
  // otherId_ starts at 0, so this catches a project that was never chosen.
  if (t.topid <= 0) {
    showDlg(1, caption, ct::transferProjectMissing());
    btnprjsel->setFocus();
    return;
  }
  // A transfer to the project itself is not refused outright: it needs a yes, and the default
  // answer is No.
  if (t.topid == projectId_ && !ask(caption, ct::transferSameProject(), DefaultAnswer::No, MsgOptions{9})) {
    btnprjsel->setFocus();
    return;
  }
  try {
    saveMaterialsTransfer(db_, t);
  } catch (const std::exception& e) {
    // After the message the window closes as rejected, so the entries do not stay open for another
    // try; -4 tells this apart from a cancel.
    failWith(caption, ct::processErrorCrLf(), e);
    outcome_ = -4;
    reject();
    return;
  }
  // Announced after the rows are stored, so a window that reloads on "utrans" reads the new ones.
  ChangeNotifier::announce({{QStringLiteral("utrans")}, true});
  // The three word lists are written here after a successful save, so materials and units typed in
  // a failed or cancelled transfer are not added by this step.
  writeItemList(materialsListFile(), itemListBoxEntries(dcmbmasaleh));
  writeItemList(unitListFile(), itemListBoxEntries(dcmbvahed));
  writeItemList(sectionListFile(), itemListBoxEntries(dcmbakhsh));
  outcome_ = -3;
  accept();
}

bool MaterialsTransferWindow::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the section box offers to add a new word to its list. The event then goes on to the
  // base class, so the focus change is completed normally.
  if (event->type() == QEvent::FocusOut && userMovedFocus(watched, event) && watched == dcmbakhsh) {
    const QString caption = windowTitle();
    guard(caption, [&] { offerNewItemListEntry(dcmbakhsh, ct::sectionWordForList(), true, caption); });
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter acts like Tab here, and on "..." it opens the picker. Returning true swallows the key,
    // which keeps the dialog from pressing its default button; on the two bottom buttons Enter is
    // left to them.
    if (isEnter(key) && watched != btnok && watched != btncan) {
      if (watched == btnprjsel) {
        guard(guardCaption(this), [this] { chooseOtherProject(); });
        return true;
      }
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool openMaterialsTransfer(Database& db, qint64 projectId, const QString& projectName, QWidget* parent) {
  // The name ends up in the stored record as projectName, so an empty one is looked up first.
  const QString name = projectName.isEmpty() ? getProjectName(db, projectId) : projectName;
  MaterialsTransferWindow window(db, projectId, name, parent);
  window.exec();
  // exec has returned by now and the window still exists, so its outcome can be read. A cancel (0)
  // and a failed save (-4) both give false.
  return window.outcome() == -3;
}
