#pragma once

// Project administration: the projects of the project database listed,
// filtered, searched by hanger mark or drawing number, created, changed and
// deleted, and the user's working project chosen. When the working project
// changes, the user's options go to the old project's row and the new
// project's options become the user's.

#include "common/gui/TravikFormTemplate.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QVariantMap>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class TFMIVP_EDIT;
class TFMIVP_SELECT;
class TIntegerEdit;

class TFMIVP : public TTravikForm
{
    Q_OBJECT
public:
    /// Opens the form's own connection to the project database (as the
    /// project data module is connected) and fills the pages.
    explicit TFMIVP(QWidget *owner = nullptr);
    ~TFMIVP() override;

    QTabWidget *PageControl1;
    // "Current Project"
    QLabel *CurOfferNo;
    QLabel *CurName;
    QLabel *CurSystem;
    QLabel *CurPlant;
    QLabel *CurCustomer;
    QLabel *CurDescription;
    QPushButton *SelectWorkingCurrent;
    QTableWidget *CurrentSupports;
    // "Projects"
    QPushButton *DeleteProject;
    QPushButton *ModifyProject;
    QPushButton *NewProject;
    QPushButton *SelectWorkingProjects;
    QTableWidget *DBGrid1;
    QComboBox *FilterOfferNo;
    QComboBox *FilterName;
    QComboBox *FilterSystem;
    QComboBox *FilterCustomer;
    QComboBox *FilterPlant;
    QLabel *ProjectDescription;
    QTableWidget *ProjectSupports;
    // "Filter options"
    QCheckBox *CaseInsensitive;
    QCheckBox *ExactMatch;
    QPushButton *ClearFilters;
    QTimer *FilterTimer;
    // "Search"
    QLineEdit *edHangerMark;
    TIntegerEdit *ZapraDrwNoCount;
    TIntegerEdit *ZapraDrwNoSerNo;
    QPushButton *SearchButton;
    QTableWidget *FoundProjects;
    QPushButton *SelectWorkingSearch;
    QTableWidget *FoundSupports;

    /// How the small dialogs run (exec by default; tests answer them).
    std::function<int(TFMIVP_EDIT &)> RunEditDialog;
    std::function<int(TFMIVP_SELECT &)> RunSelectDialog;

    // ---- the list
    /// The IDs of the listed projects, in list order.
    QList<qint64> ListedIds() const;
    qint64 SelectedProjectId() const;
    bool SelectProject(qint64 id);
    /// A title click: ascending, descending after ascending, else ascending.
    void TitleClick(int column);
    /// The order of the list: the column's field and ":A" or ":D"; empty
    /// before the first sort.
    QString SortText() const;
    /// The filter of the five boxes, in the order name, plant, system,
    /// customer, offer number; values compared, never made into SQL.
    void ModifySearchFilter();
    /// The filter in words (empty when off).
    QString FilterText() const { return fFilterText; }

    // ---- commands; each answers whether it did its work
    bool Search();
    bool NewProjectClick();
    bool ModifyProjectClick();
    bool DeleteProjectClick();
    /// "Select working project ..." of the Projects (fromSearch false) or the
    /// Search page: asks, then changes the working project.
    bool SelectWorkingProjectClick(bool fromSearch);
    /// "Select working project ..." of the Current Project page: the project
    /// selection dialog, then the change.
    bool SelectWorkingFromDialog();
    /// The one sequence of a working-project change, all or nothing: the
    /// user's options into the old project (when it still exists), the new
    /// current project set and saved, its options into the user's row, then
    /// "Current project changed!". A failure rolls everything back and keeps
    /// the old project.
    bool ChangeWorkingProject(qint64 id);

    /// Whether the window may close (a project exists and the working
    /// project is one of them); otherwise the warning, on the Projects page.
    bool CanClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        QVariantMap values;
    };
    void LoadProjects();
    void ShowProjects();
    void ShowSupports(QTableWidget *grid, qint64 projectId, const QString &extraCondition = {},
                      const QVariantList &extraParams = {});
    void ShowCurrentProject();
    void FillFilterBoxes();
    void LayoutProjectGrid();
    void ClearSearch();
    qint64 FoundProjectId() const;
    void EnableListControls(bool on);
    int AskProjectValues(TFMIVP_EDIT &dialog);

    zapra::db::Connection fConnection;
    QList<Row> fRows;     ///< every project
    QList<int> fVisible;  ///< indexes into fRows, filtered and sorted
    int fSortColumn = -1;
    bool fSortDescending = false;
    QString fFilterText;
    QList<QVariantMap> fFound;
};
