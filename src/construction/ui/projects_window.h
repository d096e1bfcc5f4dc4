#pragma once
// The projects list ("ليست پروژها"), the entry of the construction edition:
// the projects with their new, change and delete, the sort and date filter,
// the print of the selected rows, and the hub of the selected project. One
// at a time; a child of the main window. The main window's project buttons
// act on its current row.

#include <QList>
#include <optional>

#include "construction/projects.h"
#include "printing/ui/list_window.h"

class QPushButton;
class QStandardItemModel;
class ProjectSortDialog;

class ProjectsWindow : public ListWindow {
  Q_OBJECT
 public:
  explicit ProjectsWindow(Database& db, QWidget* parent = nullptr);
  ~ProjectsWindow() override;

  static ProjectsWindow* instance();

  // The project of the current row, if any.
  std::optional<ProjectRecord> currentProject() const;
  void fillList();

  void newProject();
  void changeProject();
  void deleteProject();
  void sortList();
  void printList();
  // The hub of the current project (BitBtn4).
  void openHub();
  // The partners (BitBtn8) and the persons (BitBtn9) of the current project,
  // each a window of its own; nothing without a current project.
  QWidget* openPartners();
  QWidget* openPersons();

  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPushButton* BitBtn3;
  QPushButton* BitBtn8;
  QPushButton* BitBtn5;
  QPushButton* BitBtn6;
  QPushButton* BitBtn7;
  QPushButton* BitBtn4;
  QPushButton* BitBtn9;
  ProjectSortDialog* sortDialog;

  QSize sizeHint() const override { return QSize(760, 480); }

 protected:
  void reload() override { fillList(); }

 private:
  void applySearch();
  void selectProject(qint64 id);

  Database& db_;
  QStandardItemModel* model_;
  QList<ProjectRecord> rows_;
};
