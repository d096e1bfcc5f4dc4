#pragma once
// The people of one project, opened from the projects list: the partners
// window ("لیست شرکا/کارفرما - " + name + " - " + mark) with the partners'
// shares and capitals, and the persons window ("اشخاص-" + name + " - " +
// mark) with each person's balance in the project beside the overall one.
// Both open a person's statement preset for the project: partnership rows
// (`pk` "s") for a partner, deal rows (`pk` "p") for a person.

#include <QList>
#include <QWidget>

#include "construction/partners.h"
#include "foundation/change_notifier.h"

class QCheckBox;
class QCloseEvent;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Database;

class PartnersWindow : public QWidget {
  Q_OBJECT
 public:
  PartnersWindow(Database& db, qint64 projectId, const QString& caption, QWidget* parent = nullptr);

  void reload();
  void addPartner(bool newPersonFirst = false);
  void changeShare();
  void sharesFromCapital();
  void removePartner();
  void openStatement();
  void printRows();

  const QList<ProjectPartner>& partners() const { return partners_; }

  QTableWidget* DBGrid1;
  QLineEdit* edtdarsad;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPushButton* BitBtn5;
  QPushButton* BitBtn3;
  QPushButton* BitBtn4;
  QPushButton* BitBtn6;
  QPushButton* BitBtn7;

 protected:
  // Keeps the grid's column widths for the next time.
  void closeEvent(QCloseEvent* event) override;

 private:
  int currentIndex() const;

  Database& db_;
  qint64 projectId_;
  QList<ProjectPartner> partners_;
  ChangeSubscription changes_;
};

class ProjectPersonsWindow : public QWidget {
  Q_OBJECT
 public:
  ProjectPersonsWindow(Database& db, qint64 projectId, const QString& caption, QWidget* parent = nullptr);

  void reload();
  void openStatement();
  void printRows();
  // Shows only the persons whose name contains the text.
  void search(const QString& text);

  const QList<ProjectPerson>& persons() const { return persons_; }

  QCheckBox* chkjustp;
  QLineEdit* edtsearch;
  QTableWidget* DBGrid1;
  QPushButton* BitBtn4;
  QPushButton* BitBtn6;
  QPushButton* BitBtn7;

  // The place kept from the last time, over the place the opener gave.
  void restorePlace();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Keeps the window's place and the grid's column widths for the next time.
  void closeEvent(QCloseEvent* event) override;

 private:
  int currentIndex() const;

  Database& db_;
  qint64 projectId_;
  QList<ProjectPerson> persons_;
  ChangeSubscription changes_;
};
