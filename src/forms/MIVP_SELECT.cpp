/*
 * Builds a project list dialog and fills its grid once, in the constructor; nothing is read from
 * the database afterwards. The grid is the only state: each project's ID stands as text in column
 * 0, and both SelectedId and SelectId turn that text back into a number. A caller can therefore
 * place the cursor with SelectId before showing the dialog and ask SelectedId once it was
 * accepted.
 */
#include "forms/MIVP_SELECT.h"
#include "common/LanguageModules.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "platform/db/Connection.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Must keep the order and number of ColumnTitles, because one index serves both. ID has to stay
// first: SelectedId and SelectId read column 0.
const char *const SelectColumns[] = {"ID", "PRJ_NAME", "F_KD_KOM_NR_1", "F_SYS", "F_ANL", "F_BEST", "PRJ_DESCRIPTION"};
/// The columns' titles: their names, which a language module replaces.
constexpr TResStringRec ColumnTitles[] = {{65220, "ID"},    {65221, "PRJ_NAME"}, {65222, "F_KD_KOM_NR_1"},
                                          {65223, "F_SYS"}, {65224, "F_ANL"},    {65225, "F_BEST"},
                                          {65226, "PRJ_DESCRIPTION"}};

} // namespace

TFMIVP_SELECT::TFMIVP_SELECT(QWidget *owner, zapra::db::Connection *connection)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FMIVP_SELECT"));
    setWindowTitle(QStringLiteral("Project selection"));
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->setVisible(false);
    Grid->horizontalHeader()->setStretchLastSection(true);
    SelectButton = new QPushButton(QStringLiteral("Select"), this);
    SelectButton->setObjectName(QStringLiteral("SelectButton"));
    SelectButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(SelectButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);
    connect(SelectButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking counts as "Select": the click has already made its row the current one, so
    // SelectedId returns it.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    QStringList titles;
    for (const TResStringRec &title : ColumnTitles)
        titles << LoadResString(title);
    Grid->setColumnCount(int(titles.size()));
    Grid->setHorizontalHeaderLabels(titles);
    zapra::db::Connection *db = connection;
    // With neither a connection nor the data module the query is skipped and the list stays empty,
    // without a message.
    if (db == nullptr && DM_ZAPRA_PRJDB != nullptr)
        db = &DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    if (db != nullptr) {
        // A failing query is reported here, so that the exception does not leave the constructor
        // and the dialog can still be opened.
        try {
            QSqlQuery q = db->exec(QStringLiteral("select * from prjinf10 order by ID"));
            while (q.next()) {
                const int row = Grid->rowCount();
                Grid->insertRow(row);
                // Values by column name: the titles are the language module's.
                for (int c = 0; c < int(titles.size()); ++c)
                    Grid->setItem(row, c,
                                  new QTableWidgetItem(q.record().value(QLatin1String(SelectColumns[c])).toString().trimmed()));
            }
        } catch (const std::exception &e) {
            FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        }
    }
    // Preselects the first project in ID order, so that "Select" has a row to return without any
    // click.
    if (Grid->rowCount() > 0)
        Grid->selectRow(0);
    Grid->resizeColumnsToContents();
    resize(640, 360);
}

qint64 TFMIVP_SELECT::SelectedId() const
{
    const int row = Grid->currentRow();
    // No current row, or a row without an ID cell, gives -1.
    if (row < 0 || Grid->item(row, 0) == nullptr)
        return -1;
    return Grid->item(row, 0)->text().toLongLong();
}

bool TFMIVP_SELECT::SelectId(qint64 id)
{
    for (int row = 0; row < Grid->rowCount(); ++row)
        if (Grid->item(row, 0)->text().toLongLong() == id) {
            // selectRow moves the current cell as well as the selection, and the current row is
            // what SelectedId reads. When no ID matches, the cursor stays where it was.
            Grid->selectRow(row);
            return true;
        }
    return false;
}

#include "moc_MIVP_SELECT.cpp"
