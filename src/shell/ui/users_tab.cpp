/*
 * Lays out the user form and passes what it holds to a UsersAdmin built for each call. The upper
 * fields serve creating a user and changing a password; the lower list picks the user whose rights
 * are shown, set or deleted. checks_ maps a right's column to its box, and rights are shown and
 * collected through that map alone, so a box takes part whether it is visible or not. After a
 * successful change the slots refresh the widgets it made stale.
 */
#include "shell/ui/users_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "books/session.h"
#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/captions.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/guarded_slot.h"
#include "shell/maintenance_texts.h"
#include "shell/shell_texts.h"

using namespace shelltext;

namespace {
QString picturesFolder() { return dataPath(QStringLiteral("user_pictures")); }

QString plainCaption(const QString& caption) {
  // remove() edits in place, hence the copy. Each "&" goes, a doubled one too: "a&b&&c" becomes
  // "abc".
  QString c = caption;
  return c.remove(QLatin1Char('&'));
}

bool isOneOf(const QString& column, std::initializer_list<const char*> columns) {
  for (const char* c : columns)
    if (column == QLatin1String(c)) return true;
  return false;
}

// The constructor asks this and the marketer test before shownInEdition, so the columns named in
// these two go to their panels in either edition.
bool isRestaurantRight(const QString& column) { return isOneOf(column, {"RMasrafi", "Rzaye", "RRepFish", "RRepSood"}); }
bool isMarketerRight(const QString& column) { return isOneOf(column, {"b7", "b8", "b9"}); }
// The invoice-price restriction and the finance reports are not the photo
// studio's; its consumables and personnel receipts belong to it alone.
bool shownInEdition(const QString& column, bool photoStudio) {
  if (isOneOf(column, {"b2", "b3"})) return !photoStudio;
  if (isOneOf(column, {"b5", "b6"})) return photoStudio;
  return true;
}

QFrame* panel(QWidget* parent, const QString& name) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  frame->setFrameShape(QFrame::StyledPanel);
  return frame;
}
}  // namespace

UsersRightsTab::UsersRightsTab(UsersStore& store, Database* mainDb, UsersTabEdition edition, QWidget* parent)
    : QWidget(parent), store_(store), main_(mainDb) {
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(usersTabCaption());

  edtUserName_ = new QComboBox(this);
  // Editable, so that a new user's name can be typed while existing names can still be picked for
  // a password change.
  edtUserName_->setEditable(true);
  edtpass1_ = new QLineEdit(this);
  edtpass2_ = new QLineEdit(this);
  for (QLineEdit* e : {edtpass1_, edtpass2_}) {
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(25);
    e->setLayoutDirection(Qt::LeftToRight);
  }
  image_ = new QLabel(this);
  image_->setFixedSize(64, 64);
  image_->setFrameShape(QFrame::Box);

  auto* create = captioned(new QPushButton(this), createUserButton());
  auto* clear = captioned(new QPushButton(this), clearButton());
  auto* picture = captioned(new QPushButton(this), choosePictureButton());
  auto* change = captioned(new QPushButton(this), changePasswordButton());
  // A database error of any button is shown with the system's message under
  // the tab's caption; the tab stays open.
  connect(create, &QPushButton::clicked, this, guarded(this, [this] { createClicked(); }));
  // Not guarded like its neighbours: clearing touches widgets only.
  connect(clear, &QPushButton::clicked, this, &UsersRightsTab::clearClicked);
  connect(picture, &QPushButton::clicked, this, guarded(this, [this] { choosePictureClicked(); }));
  connect(change, &QPushButton::clicked, this, guarded(this, [this] { changePasswordClicked(); }));

  auto* entry = new QGroupBox(this);
  auto* form = new QFormLayout;
  // "نام كاربر" is the start of the system's own "نام كاربر وارد نشده".
  const QString nameLabel = noUserName().section(QLatin1Char(' '), 0, 1);
  form->addRow(nameLabel, edtUserName_);
  form->addRow(plainCaption(shelltext::passwordLabel()) + QStringLiteral(" 1"), edtpass1_);
  form->addRow(plainCaption(shelltext::passwordLabel()) + QStringLiteral(" 2"), edtpass2_);
  auto* entryLayout = new QHBoxLayout(entry);
  entryLayout->addLayout(form, 1);
  entryLayout->addWidget(image_);
  auto* entryButtons = new QVBoxLayout;
  for (QPushButton* b : {create, change, picture, clear}) entryButtons->addWidget(b);
  entryLayout->addLayout(entryButtons);

  cmbusers_ = new QComboBox(this);
  // activated comes from the user's own choice, not from code that sets the index, so fillLists
  // can reset the list without loading rights.
  connect(cmbusers_, &QComboBox::activated, this, guarded(this, [this] { userChosen(); }));
  auto* del = captioned(new QPushButton(this), deleteUserButton());
  auto* setRights = captioned(new QPushButton(this), setRightsButton());
  auto* full = captioned(new QPushButton(this), fullRightsButton());
  connect(del, &QPushButton::clicked, this, guarded(this, [this] { deleteClicked(); }));
  connect(setRights, &QPushButton::clicked, this, guarded(this, [this] { setRightsClicked(); }));
  connect(full, &QPushButton::clicked, this, guarded(this, [this] { fullRightsClicked(); }));

  auto* rightsBox = new QGroupBox(this);
  auto* rightsLayout = new QVBoxLayout(rightsBox);
  auto* grid = new QGridLayout;
  rightsLayout->addLayout(grid);
  pnlResLimit_ = panel(rightsBox, QStringLiteral("pnlResLimit"));
  auto* restaurantGrid = new QGridLayout(pnlResLimit_);
  pnlMarketer_ = panel(rightsBox, QStringLiteral("pnlMarketer"));
  auto* marketerGrid = new QGridLayout(pnlMarketer_);
  auto* panels = new QHBoxLayout;
  panels->addWidget(pnlResLimit_);
  panels->addWidget(pnlMarketer_);
  panels->addStretch(1);
  rightsLayout->addLayout(panels);
  rightsLayout->addStretch(1);
  int mainCount = 0, restaurantCount = 0, marketerCount = 0;
  for (const RightColumn& c : rightColumns()) {
    // A right without a photo caption keeps its ordinary one, also in the photo studio.
    const QString caption = edition.photoStudio && !c.photoCaption.isEmpty() ? c.photoCaption : c.caption;
    auto* box = captioned(new QCheckBox(rightsBox), plainCaption(caption));
    box->setObjectName(c.checkBox);
    // Disabled for the mouse and keyboard only: showRights still sets this box and checkedRights
    // still reads it.
    if (c.column == QLatin1String("bactdefault")) box->setEnabled(false);
    checks_.insert(c.column, box);
    // Each group counts its own boxes, so a column that goes elsewhere leaves no gap. The fifth
    // box of the main grid has mainCount 4 and lands in row 4 / 3 = 1, column 4 % 3 = 1; the
    // fourth restaurant box has 3 and lands in row 1, column 1.
    if (isRestaurantRight(c.column)) {
      box->setParent(pnlResLimit_);
      restaurantGrid->addWidget(box, restaurantCount / 2, restaurantCount % 2);
      ++restaurantCount;
    } else if (isMarketerRight(c.column)) {
      box->setParent(pnlMarketer_);
      marketerGrid->addWidget(box, marketerCount, 0);
      ++marketerCount;
    } else if (shownInEdition(c.column, edition.photoStudio)) {
      grid->addWidget(box, mainCount / 3, mainCount % 3);
      ++mainCount;
    } else {
      box->hide();  // kept: setting the rights writes it with the others
    }
  }
  pnlResLimit_->setVisible(edition.restaurant);
  auto* userRow = new QHBoxLayout;
  userRow->addWidget(cmbusers_, 1);
  userRow->addWidget(del);
  userRow->addWidget(setRights);
  userRow->addWidget(full);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(entry);
  layout->addLayout(userRow);
  layout->addWidget(rightsBox, 1);
  // Comes last because it writes to both combo boxes and to the picture label, which must exist by
  // then.
  fillLists();
}

// Built anew for each call, so a check uses the user logged in at the time of the click, not the
// one present when the tab was made.
UsersAdmin UsersRightsTab::admin() const {
  return UsersAdmin(store_, main_, Session::instance().currentUser(), picturesFolder());
}

void UsersRightsTab::fillLists() {
  const QStringList names = store_.names();
  cmbusers_->clear();
  cmbusers_->addItems(names);
  // A combo box selects its first item once it is filled; -1 undoes that, so no user counts as
  // chosen until one is picked.
  cmbusers_->setCurrentIndex(-1);
  edtUserName_->clear();
  edtUserName_->addItems(names);
  edtUserName_->setCurrentIndex(-1);
  edtUserName_->setEditText(QString());
  // This replaces a picture chosen but not yet used, so createClicked must hand picture_ over
  // before it refills the lists. A null image clears the label.
  picture_ = UsersAdmin::readPicture(admin().picturePath(QStringLiteral("1")));
  image_->setPixmap(picture_.isNull() ? QPixmap() : QPixmap::fromImage(picture_).scaled(64, 64));
}

Rights UsersRightsTab::checkedRights() const {
  Rights r;
  for (auto it = checks_.cbegin(); it != checks_.cend(); ++it) r.insert(it.key(), it.value()->isChecked());
  return r;
}

void UsersRightsTab::showRights(const Rights& rights) {
  // A column missing from the rights unticks its box, so nothing is left over from the user shown
  // before.
  for (auto it = checks_.cbegin(); it != checks_.cend(); ++it) it.value()->setChecked(rights.value(it.key(), false));
}

void UsersRightsTab::createClicked() {
  // When the user is not created the fields keep their contents, ready to be corrected and sent
  // again.
  if (admin().createUser(edtUserName_->currentText(), edtpass1_->text(), edtpass2_->text(), picture_)) {
    fillLists();
    clearClicked();
  }
}

void UsersRightsTab::clearClicked() {
  edtUserName_->setEditText(QString());
  edtpass1_->clear();
  edtpass2_->clear();
  edtUserName_->setFocus();
}

void UsersRightsTab::changePasswordClicked() {
  // The names are unchanged, so the lists are not refilled; only the typed passwords are wiped,
  // and only after success.
  if (admin().changePassword(edtUserName_->currentText(), edtpass1_->text(), edtpass2_->text())) {
    edtpass1_->clear();
    edtpass2_->clear();
  }
}

void UsersRightsTab::deleteClicked() {
  if (admin().deleteUser(cmbusers_->currentText())) {
    fillLists();
    // Refilling deselects the user without running userChosen, so the deleted user's ticks have to
    // be cleared here.
    showRights(noRights());
  }
}

// The state of every box is sent, not just what was altered, so the boxes should first show this
// user's rights, as userChosen sees to.
void UsersRightsTab::setRightsClicked() { admin().setRestrictions(cmbusers_->currentText(), checkedRights()); }

void UsersRightsTab::fullRightsClicked() {
  // Reads the rights back, so the boxes show what the store now holds and not an assumption of
  // this tab.
  if (admin().giveFullRights(cmbusers_->currentText())) userChosen();
}

void UsersRightsTab::choosePictureClicked() {
  const QString file = chooseOpenFile(this, captionWithoutMnemonic(choosePictureButton()),
                                     picturesFilter() + QStringLiteral(" (*.png *.jpg *.jpeg *.bmp)"));
  // A cancelled dialog gives an empty name and an unreadable file a null image; both leave the
  // earlier picture in place.
  if (file.isEmpty()) return;
  const QImage image(file);
  if (image.isNull()) return;
  // Held in memory only, at full size, until createUser receives it. The label gets a scaled copy
  // that ignores proportions: 640 x 480 is squeezed to 64 x 64.
  picture_ = image;
  image_->setPixmap(QPixmap::fromImage(image).scaled(64, 64));
}

void UsersRightsTab::userChosen() {
  // No selection has index -1; the boxes are then all cleared and the store is not asked.
  if (cmbusers_->currentIndex() < 0) {
    showRights(noRights());
    return;
  }
  if (auto rights = admin().rightsOf(cmbusers_->currentText())) showRights(*rights);
}
