#pragma once
// The main window's online services: the update actions and the automatic
// check 800 s after start (`tmrInternetUpdate`), the feedback action with its
// picture (`imgComment`), the news request 300 s after login (`TmrDiscount`)
// and the sales upload with the background's popup (`mnuLivreCompte`).

#include <QObject>

class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class MainWindow;

class OnlineServices : public QObject {
  Q_OBJECT
 public:
  explicit OnlineServices(MainWindow& form);
  ~OnlineServices() override;

  // Binds the actions and puts them in the menus.
  void install();
  // After login: the news timer starts.
  void afterLogin();
  // Places the feedback picture (after show, resize and the feedback window).
  void placeCommentPicture();
  // The automatic update check's tick, held while a modal window is open.
  void updateTick();

  QTimer* updateTimer() const { return tmrInternetUpdate_; }
  QTimer* newsTimer() const { return TmrDiscount_; }
  QToolButton* commentPicture() const { return imgComment_; }
  QMenu* ledgerPopup() const { return mnuLivreCompte_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MainWindow& form_;
  QTimer* tmrInternetUpdate_;
  QTimer* TmrDiscount_;
  QToolButton* imgComment_;
  QMenu* mnuLivreCompte_;
  // The main window's area background, compared only: events still reach the
  // filter while the main window is destroyed, when none of its members may
  // be called.
  QObject* areaViewport_ = nullptr;
};
