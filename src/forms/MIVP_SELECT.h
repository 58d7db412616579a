#pragma once

// "Project selection": every project of the project database in a list;
// "Select" closes with the chosen row, whose ID the caller reads.

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace zapra::db {
class Connection;
}

class TFMIVP_SELECT : public QDialog
{
    Q_OBJECT
public:
    /// Reads the projects of `connection` (the project data module's when
    /// null); a database error leaves the list empty and is shown.
    explicit TFMIVP_SELECT(QWidget *owner = nullptr, zapra::db::Connection *connection = nullptr);

    QTableWidget *Grid;
    QPushButton *SelectButton;
    QPushButton *CancelButton;

    /// The ID of the chosen row; -1 when the list is empty.
    qint64 SelectedId() const;
    /// Puts the cursor on the row of that ID; false when it is not listed.
    bool SelectId(qint64 id);
};
