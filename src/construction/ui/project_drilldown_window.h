#pragma once
// The hub's details ("جزييات"): the hub's current list opened into lines
// with a running balance (project_drilldown.h), its three totals, the totals
// message, print and Excel export. One per hub, not modal; the hub's
// "جزييات" fills it again and shows it, "باز خواني اطلاعات" fills it by the
// hub's view as it is now, "بازگشت" hides it.

#include "construction/project_drilldown.h"
#include "printing/ui/list_window.h"

class QLineEdit;
class QPushButton;
class ProjectHubWindow;

class ProjectDrilldownWindow : public ListWindow {
  Q_OBJECT
 public:
  explicit ProjectDrilldownWindow(ProjectHubWindow* hub);
  ~ProjectDrilldownWindow() override;

  // Fills the list from the hub's current view under the progress window.
  // An error ends the fill, keeps the lines built and reaches the caller.
  void fill();
  void showSum();
  void printLines();
  const ProjectDrilldownModel& model() const { return *model_; }

  QLineEdit* edtbed;
  QLineEdit* edtbes;
  QLineEdit* edtmondeh;
  QPushButton* BitBtn15;
  QPushButton* BitBtn16;
  QPushButton* BitBtn1;
  QPushButton* BitBtn7;

 protected:
  void reload() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  void showTotals();
  ProjectHubWindow* hub_;
  ProjectDrilldownModel* model_;
};
