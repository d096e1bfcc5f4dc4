/*
 * Lets the user pick, reload, remove and view the picture of a receipt, choose its folder, and
 * save the picture as a bitmap. The editing dialog works on its own copy of the path and image,
 * with the folder held only in its combo box; the caller's receipt picture changes only in
 * editReceiptPicture, after OK. A click on the thumbnail hands the held image to the modal viewer.
 * Both dialogs store the start folder of their file dialog in done(), so it is kept on cancel too.
 */
#include "photo/ui/receipt_picture_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/ui/column_limits.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/text/bidi_text.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "photo/photo_texts.h"

namespace {
constexpr QSize kThumbnailSize(320, 240);

// Empty until overridePictureFolderOpener assigns through the returned reference; while it is
// empty, openPictureFolder uses the desktop's own browser.
std::function<void(const QUrl&)>& pictureFolderOpener() {
  static std::function<void(const QUrl&)> opener;
  return opener;
}

// A start folder for a file dialog: the folder itself, with a separator so
// the dialog opens in it; empty lets the dialog choose.
QString startIn(const QString& folder) {
  // A remembered folder that has since been deleted, or a path that names a file, counts as no
  // folder.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return QString();
  return QDir(folder).absolutePath() + QLatin1Char('/');
}
}  // namespace

// The database is held by reference and must outlive the dialog.
ReceiptPictureDialog::ReceiptPictureDialog(Database& db, const ReceiptPicture& picture, QWidget* parent)
    : QDialog(parent), db_(db), path_(picture.path), picture_(picture.picture) {
  setObjectName(QStringLiteral("kfrmpic"));
  setWindowTitle(phototext::pictureDialogCaption());
  setLayoutDirection(Qt::RightToLeft);
  setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) &
                 ~Qt::WindowContextHelpButtonHint);
  // Read once here; takePictureFile then moves it in memory, so a second choice in the same dialog
  // starts where the first ended.
  openFolder_ = pictureOpenFolder();

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(kThumbnailSize);
  Image1->setFrameShape(QFrame::StyledPanel);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter turns the mouse release into a click.
  Image1->installEventFilter(this);
  // With this policy Qt builds the right-click menu from the label's own actions, so adding N1 and
  // N3 to it is enough.
  Image1->setContextMenuPolicy(Qt::ActionsContextMenu);
  N1 = captioned(new QAction(Image1), phototext::showPictureItem());
  N3 = captioned(new QAction(Image1), phototext::showPicturePathItem());
  Image1->addAction(N1);
  Image1->addAction(N3);
  top->addWidget(Image1);
  auto* side = new QVBoxLayout;
  btnassignimg = captioned(new QPushButton(this), phototext::choosePictureButton());
  btndelimg = captioned(new QPushButton(this), phototext::removePictureButton());
  side->addWidget(btnassignimg);
  side->addWidget(btndelimg);
  side->addStretch();
  top->addLayout(side);
  layout->addLayout(top);

  auto* folderRow = new QHBoxLayout;
  cmbmakan = new QComboBox(this);
  cmbmakan->setObjectName(QStringLiteral("cmbmakan"));
  cmbmakan->setEditable(true);
  // Text confirmed with Enter does not become a list item; the list comes only from pictureFolders
  // when the dialog is shown.
  cmbmakan->setInsertPolicy(QComboBox::NoInsert);
  cmbmakan->setLayoutDirection(Qt::LeftToRight);
  cmbmakan->setMinimumWidth(360);
  limitToColumn(cmbmakan, QStringLiteral("AFish"), QStringLiteral("makan"));
  cmbmakan->installEventFilter(this);
  Label1 = buddyLabel(phototext::pictureFolderLabel(), cmbmakan, this);
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  SpeedButton1->setToolTip(phototext::openFolderHint());
  folderRow->addWidget(Label1);
  folderRow->addWidget(cmbmakan, 1);
  folderRow->addWidget(SpeedButton1);
  layout->addLayout(folderRow);

  auto* foot = new QHBoxLayout;
  BitBtn1 = captioned(new QPushButton(this), phototext::pictureOkButton());
  BitBtn1->setDefault(true);
  foot->addStretch();
  foot->addWidget(BitBtn1);
  layout->addLayout(foot);

  cmbmakan->setEditText(picture.folder);
  showThumbnail();
  // The layout holds the dialog at its size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnassignimg, &QPushButton::clicked, this, guarded(this, [this] { choosePicture(); }));
  connect(btndelimg, &QPushButton::clicked, this, guarded(this, [this] { removePicture(); }));
  connect(N1, &QAction::triggered, this, guarded(this, [this] { reloadPicture(); }));
  connect(N3, &QAction::triggered, this, guarded(this, [this] { showPath(); }));
  connect(SpeedButton1, &QToolButton::clicked, this, guarded(this, [this] { openFolder(); }));
  connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] { confirm(); }));
}

void ReceiptPictureDialog::showEvent(QShowEvent* event) {
  // The folders known so far; the folder given stays in the box.
  const QString folder = cmbmakan->currentText();
  // clear() also empties the edit text, and filling an empty combo box selects its first item, so
  // the folder is saved before and set again last. Clearing first also keeps a second show from
  // doubling the entries.
  cmbmakan->clear();
  cmbmakan->addItems(pictureFolders(db_));
  cmbmakan->setEditText(folder);
  QDialog::showEvent(event);
}

bool ReceiptPictureDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    guard(guardCaption(this), [this] { showPicture(picture_, this); });
    return true;
  }
  // Swallowing Enter keeps it from the default button, which would otherwise confirm a second
  // time.
  if (watched == cmbmakan && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
    guard(guardCaption(this), [this] { confirm(); });
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void ReceiptPictureDialog::choosePicture() {
  const QString file = chooseOpenFile(this, btnassignimg->text(), phototext::picturesFilter(), startIn(openFolder_));
  if (!file.isEmpty()) takePictureFile(file);
}

void ReceiptPictureDialog::takePictureFile(const QString& file) {
  // Both are set before the checks, so even a refused file decides where the next open dialog
  // starts.
  lastChosen_ = file;
  openFolder_ = folderOfFile(file);
  // The length is tested on the native form because that is the form stored in path_.
  if (!picturePathFits(QDir::toNativeSeparators(file))) {
    warn(windowTitle(), phototext::picturePathTooLong() + ltrIsolate(file));
    return;
  }
  const QImage picture = readPicture(file);
  if (picture.isNull()) {
    fail(windowTitle(), QFileInfo::exists(file) ? phototext::pictureLoadError()
                                                : phototext::pictureMissing() + ltrIsolate(file));
    return;
  }
  // Picture and path change together, and only once both checks have passed; a refused file leaves
  // the earlier pair untouched.
  picture_ = picture;
  path_ = QDir::toNativeSeparators(file);
  showThumbnail();
  if (cmbmakan->currentText().isEmpty()) cmbmakan->setEditText(folderOfFile(file));
}

// The folder in the box stays, and the receipt itself loses its picture only if the dialog is
// confirmed.
void ReceiptPictureDialog::removePicture() {
  picture_ = QImage();
  path_.clear();
  showThumbnail();
}

// Unlike a click on the thumbnail, which views the held image, this replaces it with the file's
// present content. On failure the held picture stays; after removePicture the path is empty, so
// the file is reported missing.
void ReceiptPictureDialog::reloadPicture() {
  if (path_.isEmpty() || !QFileInfo::exists(path_)) {
    fail(windowTitle(), phototext::pictureMissing() + ltrIsolate(path_));
    return;
  }
  refuseFile(path_, FileUse::Read);
  const QImage picture = readPicture(path_);
  if (picture.isNull()) {
    fail(windowTitle(), phototext::pictureLoadError());
    return;
  }
  picture_ = picture;
  showThumbnail();
}

void ReceiptPictureDialog::showPath() { inform(QString(), ltrIsolate(path_)); }

void ReceiptPictureDialog::openFolder() {
  openPictureFolder(cmbmakan->currentText(), phototext::noPictureFolder(), this);
}

void ReceiptPictureDialog::confirm() {
  // This comes first because the remembered folder and the one picture() returns are both read
  // from the box afterwards.
  normalizeFormDigits(this);
  rememberPictureFolder(db_, cmbmakan->currentText());
  // An exception from remembering the folder skips this, and the dialog stays open.
  accept();
}

ReceiptPicture ReceiptPictureDialog::picture() const { return {path_, picture_, cmbmakan->currentText()}; }

// QDialog brings accept, reject and closing the window through here.
void ReceiptPictureDialog::done(int result) {
  try {
    writePictureOpenFolder(lastChosen_);
  } catch (const std::exception&) {
    // Where the next open dialog starts is no reason to keep the dialog open.
  }
  QDialog::done(result);
}

void ReceiptPictureDialog::showThumbnail() {
  if (picture_.isNull()) {
    Image1->clear();
    return;
  }
  // The picture is fitted into 316 x 236, four pixels less each way than the label, to leave room
  // for its frame. One of 3160 x 1580 becomes 316 x 158; a smaller one is enlarged.
  Image1->setPixmap(QPixmap::fromImage(
      picture_.scaled(kThumbnailSize - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

PictureViewer::PictureViewer(const QImage& picture, QWidget* parent) : QDialog(parent), picture_(picture) {
  setObjectName(QStringLiteral("kfrmperview"));
  setWindowTitle(phototext::viewerCaption());
  setLayoutDirection(Qt::RightToLeft);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* menu = new QMenuBar(this);
  N1 = captioned(menu->addAction(QString()), phototext::viewerSaveItem());
  layout->setMenuBar(menu);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  // The picture from the top left corner whatever the reading direction.
  scroll->setLayoutDirection(Qt::LeftToRight);
  scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1 = new QLabel(scroll);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(QPixmap::fromImage(picture_));
  // The scroll area does not resize its widget by default, so the label's own size sets the
  // scrolling range.
  Image1->resize(picture_.size());
  scroll->setWidget(Image1);
  // The arrow keys scroll a picture larger than the window.
  scroll->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(scroll);
  scroll->setFocus();
  connect(N1, &QAction::triggered, this, guarded(this, [this] { save(); }));
}

void PictureViewer::showEvent(QShowEvent* event) {
  QScreen* screen = this->screen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
  const int menuHeight = layout()->menuBar() ? layout()->menuBar()->sizeHint().height() : 0;
  // The window manager's frame is known only once the window is on the
  // screen: before that, room for a title bar and borders is kept.
  QSize frame = frameGeometry().size() - geometry().size();
  // isEmpty() is true when either side is zero, so a frame with a title bar but no side borders
  // also gets the estimate.
  if (frame.isEmpty()) frame = QSize(2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8,
                                     style()->pixelMetric(QStyle::PM_TitleBarHeight) + 12);
  // The menu bar takes its height from the client area, so it is added to the picture's. With a
  // 24-pixel menu, a 1920 x 1040 screen area and a 16 x 39 frame, an 800 x 600 picture gets 800 x
  // 624, while a 4000 x 3000 one is cut to 1904 x 1001.
  QSize client(picture_.width(), picture_.height() + menuHeight);
  client = client.boundedTo(area.size() - frame);
  resize(client);
  const QSize outer = client + frame;
  // move() places the outer frame, hence the size with the frame. It also marks the window as
  // positioned, so QDialog::showEvent does not centre it over its parent.
  move(viewerTopLeft(outer, area));
  QDialog::showEvent(event);
}

void PictureViewer::save() {
  const QString chosen =
      chooseSaveFile(this, phototext::viewerSaveItem(), phototext::bitmapFilter(), startIn(pictureSaveFolder()));
  if (!chosen.isEmpty()) saveAs(chosen);
}

void PictureViewer::saveAs(const QString& chosen) {
  const QString path = bitmapFileName(chosen);
  saveBitmap(picture_, path);
  // Set after the write, so a save that throws does not change the remembered folder.
  lastSaved_ = path;
}

void PictureViewer::done(int result) {
  try {
    writePictureSaveFolder(lastSaved_);
  } catch (const std::exception&) {
    // Where the next save dialog starts is no reason to keep the viewer open.
  }
  QDialog::done(result);
}

bool editReceiptPicture(Database& db, ReceiptPicture& picture, QWidget* parent) {
  ReceiptPictureDialog dialog(db, picture, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The dialog's widgets still exist after exec(), so the folder can be read from the box here.
  picture = dialog.picture();
  return true;
}

void showPicture(const QImage& picture, QWidget* parent) {
  if (picture.isNull()) return;
  PictureViewer viewer(picture, parent);
  viewer.exec();
}

void openPictureFolder(const QString& folder, const QString& noFolderText, QWidget* parent) {
  const QString caption = parent ? guardCaption(parent) : QString();
  // Trimming serves only this test; the folder is used below exactly as typed.
  if (folder.trimmed().isEmpty()) {
    inform(caption, noFolderText);
    return;
  }
  if (const std::optional<QString> refusal = pictureFolderRefusal(folder)) {
    inform(caption, *refusal);
    return;
  }
  // Only a folder that is there, as a local file address: nothing typed or
  // stored reaches a command line.
  const QUrl url = QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath());
  if (pictureFolderOpener())
    pictureFolderOpener()(url);
  else
    QDesktopServices::openUrl(url);
}

// The opener stays for the rest of the run; passing an empty function brings the desktop's browser
// back.
void overridePictureFolderOpener(std::function<void(const QUrl&)> opener) { pictureFolderOpener() = std::move(opener); }
