#pragma once

// "Read support data": one import file loaded into a grid (a number column,
// an include column, then one column per data column of the file), an import
// field bound to each data column (by the reader's own field list, by a
// column-list file, or picked from a list under the column's title), the
// rows to import chosen, and the grid copied to a workbook.
//
// The batch generation reads exactly the grid: row 0 holds the captions
// ("Number", "Include", then the field name bound to each data column, empty
// for none), row r the data row shown there: its number, "true" or "false",
// then its cells. ImportColumnOfField, made by BuildColumnTable, gives the
// grid column of each import field.

#include "common/gui/TravikFormTemplate.h"
#include "import/ImportObject.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QDialog>
#include <QTableView>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class TImportRowConverter;
class TSupportBatch;
class QFileDialog;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTimer;
class QToolButton;

/// The cells of the import grid, row 0 being the title row (shown as the
/// header). Cells(col, row) as the grid counts them.
class TImportGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using TRow = std::vector<QString>;

    explicit TImportGridModel(QObject *parent = nullptr);

    int ColCount() const { return fColCount; }
    /// Rows with the title row.
    int RowCount() const { return static_cast<int>(fRows.size()) + 1; }
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &text);
    /// Empties everything and gives the grid `cols` columns and `rows` rows
    /// (title row included); captions keep only those of columns 0 and 1.
    void Reset(int cols, int rows);
    /// Replaces the data rows (each of ColCount cells).
    void SetRows(std::vector<TRow> rows);
    std::vector<TRow> TakeRows();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int fColCount = 0;
    TRow fCaptions;
    std::vector<TRow> fRows;
};

/// The string grid of the form: not editable, the title row as header.
class TImportDataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TImportDataGrid(QWidget *parent = nullptr);

    TImportGridModel *Model() const { return fModel; }
    int ColCount() const { return fModel->ColCount(); }
    int RowCount() const { return fModel->RowCount(); }
    QString Cells(int col, int row) const { return fModel->Cells(col, row); }
    void SetCells(int col, int row, const QString &text) { fModel->SetCells(col, row, text); }

    /// Grid cell (col, row) under a point of the grid's own coordinates
    /// (the title row is the header); false outside every cell.
    bool MouseToCell(const QPoint &pos, int &col, int &row) const;
    /// The rectangle of a cell in the grid's own coordinates.
    QRect CellRect(int col, int row) const;

    /// Mouse presses and releases on the header and the cells, in the
    /// grid's own coordinates.
    std::function<void(Qt::MouseButton, const QPoint &)> OnMouseDown;
    std::function<void(Qt::MouseButton, const QPoint &)> OnMouseUp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TImportGridModel *fModel;
};

/// The pick list under a column's title: a borderless stay-on-top window
/// with one sorted list. A click on an item or Enter accepts it; Escape or
/// releasing the right mouse button cancels.
class TFormListbox : public QDialog
{
    Q_OBJECT
public:
    explicit TFormListbox(QWidget *owner = nullptr);

    QListWidget *ListBox1;

    int Count() const;
    QString Item(int index) const;
    /// Inserts the name where the sorting puts it.
    void AddItem(const QString &name);
    void DeleteItem(int index);
    void ClearItems();
    /// The selected item's text (empty when none is selected).
    QString SelectedText() const;
    /// As wide as its longest name and up to 16 names high, within the
    /// screen's available area around `at` (the list scrolls beyond).
    void FitToItems(const QPoint &at);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

/// "ZAPRA V10 - Import log": the names the automatic assignment could not
/// place.
class TFMIV20Log : public QDialog
{
    Q_OBJECT
public:
    explicit TFMIV20Log(QWidget *owner = nullptr);

    QPlainTextEdit *memoLogErrors;
    QPushButton *btnOK;

    /// The text exactly as given (line ends "\r\n"); the memo shows it with
    /// plain line breaks.
    void SetLogText(const QString &text);
    QString LogText() const { return fText; }

private:
    QString fText;
};

class TFMIV20 : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIV20(QWidget *owner = nullptr);
    ~TFMIV20() override;

    TImportDataGrid *ImportDataGrid;
    QToolButton *ENDE;
    QToolButton *OptionBtn;
    QToolButton *ImportDataBtn;
    QToolButton *LoadFieldAssignBtn;
    QToolButton *SaveFieldAssignBtn;
    QToolButton *GenerateSupBtn;
    QToolButton *ShowProtocolBtn;
    QToolButton *BexcelExport;
    QToolButton *BitBtn1;
    QSpinBox *FirstImportRow;
    QSpinBox *LastImportRow;
    QStatusBar *StatusBar1;
    /// Which column titles the import takes for the common fields.
    QLabel *ColumnNamesHint;
    QTimer *Timer1;
    QTimer *Timer2;
    QFileDialog *OpenDialogZFG;
    QFileDialog *SaveDialogZFG;

    QAction *ImportDataFromFile1;
    QAction *LoadFieldAssignment1;
    QAction *SaveFieldAssignment1;
    QAction *Exit1;
    QAction *Defaultoptions1;
    QAction *Setfirstrowtoimport1;
    QAction *Generatesupports1;
    QAction *Showsupportgenerationprotocol1;

    /// The pick list (made with the form, freed when it closes).
    TFormListbox *FormListbox() const { return fFormListbox.get(); }

    /// Runs a column-list file dialog; true with a file chosen. The default
    /// shows it modally; tests choose the file here.
    std::function<bool(QFileDialog &dialog)> ExecuteFileDialog;
    /// Runs the pick list modally (default: exec); tests answer it here.
    std::function<int(TFormListbox &list)> ExecutePickList;
    /// Runs the import log modally (default: exec).
    std::function<void(TFMIV20Log &log)> ExecuteLog;
    /// Shows the import options dialog centred on a point (default:
    /// ShowImportOptions); tests record it here.
    std::function<void(const QPoint &centre)> ShowOptions;
    /// Replaces the batch generation of "Start" when set (default:
    /// RunGeneration).
    std::function<void(TFMIV20 &form)> GenerateSupports;

    // ---- private fields of the form, public for the generation and tests
    bool OptionsChecked = false;
    bool importing = false;
    bool NoAction = true;
    int PrevLastRow = 1;
    int PrevFirstRow = 1;
    bool AutoAdjust = false;
    int SaveXpos = -1;
    int SaveYpos = -1;
    /// The loaded file's reader; replaced only by a file read completely.
    std::unique_ptr<TImportData> ImportData;
    long double Delta_X = 0;
    long double Delta_Y = 0;
    long double Delta_Z = 0;
    QString FeetSymbol;
    QString InchSymbol;
    QString CurrentImportFile;
    QString CurrentImportZFGFile;

    /// The grid column of each import field (index 1..121), 0 when the
    /// field is bound to no column. Full column numbers: a field far to the
    /// right is recorded like any other.
    std::array<int, 122> ImportColumnOfField{};

    // ---- operations
    void FormActivate();
    void Exit1Click();
    void Defaultoptions1Click();
    void Setfirstrowtoimport1Click();
    void ImportDataBtnClick();
    void LoadFieldAssignBtnClick();
    void SaveFieldAssignBtnClick();
    void ImportDataGridMouseDown(Qt::MouseButton button, const QPoint &pos);
    void ImportDataGridMouseUp(Qt::MouseButton button, const QPoint &pos);
    void FirstImportRowChange();
    void LastImportRowChange();
    void Timer1Timer();
    void Timer2Timer();
    void GenerateSupBtnClick();
    /// The batch generation of the included rows. Supports are stored in
    /// batches (TSupportBatch): each support all or nothing, a commit
    /// after GenerationCommitEvery supports or
    /// GenerationCommitMs of work (retaining: the transaction and its
    /// prepared statements go on, while the transaction is younger than
    /// GenerationSnapshotMs), and before every question to the user and at
    /// the end (those end the transaction).
    /// The progress window's "Cancel" stops the run after the row in work.
    void RunGeneration();
    /// One included row of a run: conversion, drawing number, calculation,
    /// store into the batch, protocol rows.
    void GenerateRow(int row, TImportRowConverter &converter, std::int32_t running, int &overrideAnswer, bool &warnings,
                     bool &errors, const std::function<void()> &commitBeforeQuestion,
                     const std::function<TSupportBatch &()> &batch);
    static constexpr int GenerationCommitEvery = 100;
    static constexpr int GenerationCommitMs = 1000;
    /// A retaining commit keeps the transaction's snapshot: what other users
    /// commit meanwhile (their hanger marks, their drawings) stays unseen by
    /// the run's checks. Past this age an intermediate commit ends the
    /// transaction, so the run sees theirs at most this late (tests set it).
    static inline int GenerationSnapshotMs = 2000;
    /// The progress window's "row of rows" changes when its bar moves (a
    /// hundred times a run), at the last row, and else after this long.
    static constexpr int ProgressLabelMs = 100;
    /// The event loop runs after a row when this long has passed since it
    /// last ran (after every row when rows are slower): it paints the
    /// progress window and takes the user's Cancel.
    static constexpr int GenerationEventsMs = 50;
    /// Called after each grid row the run has finished, with its number
    /// (tests press the progress window's buttons here).
    std::function<void(int row)> AfterGenerationRow;
    void ShowProtocolBtnClick();
    /// The grid to a workbook. With BexcelExport as sender the workbook is
    /// shown; with another sender (the protocol viewer) it stays held for
    /// the caller, and a failure raises std::runtime_error to it.
    void BexcelExportClick(QObject *sender);
    void FillPickList();
    int PickListIndexOf(const QString &Name) const;
    void BuildColumnTable();

    /// One row of the import protocol (MIV20_ERR of the program's project
    /// connection); a text longer than 80 characters is cut. A row that
    /// cannot be written is reported once per run (ProtocolFailureReported).
    void AddProtocolRow(int runningNumber, int userNumber, const QDateTime &date, const QString &hangerMark, int code,
                        const QString &text);
    bool ProtocolFailureReported = false;
    /// The viewer after a run with errors or warnings (tests switch it off).
    bool ShowProtocolAfterRun = true;

    /// Loads a column-list file into the captions (Algorithm of the Open
    /// command after its dialog). Raises zapra::ETextFileError.
    void LoadColumnList(const QString &fileName);
    /// The data rows first..last as the grid shows them after loading.
    TImportGridModel::TRow FreshGridRow(int dataRow) const;

    /// The grid as the workbook receives it (rows 0..RowCount, columns
    /// 0..ColCount-1): the title in row 0, column 3; grid cell (q, p) in
    /// row p + 1, column q, a number when its whole text is one.
    std::vector<std::vector<QVariant>> ExcelExportArray() const;

protected:
    bool event(QEvent *event) override;
    void FormTextsRead() override;
    /// The column titles the import takes for the common fields.
    void ShowColumnNamesHint();
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void FormClose();
    void AutomaticAssignment();
    void EnableAfterLoad();
    /// Shows exactly the data rows first..last (rows that stay keep their
    /// cells, rows that come in are filled as on loading).
    void ApplyRange(int first, int last);
    void RangeTimer(bool firstRow);

    std::unique_ptr<TFormListbox> fFormListbox;
    bool fClosed = false;
};

/// The import form while it exists (the protocol viewer calls its export).
inline TFMIV20 *FMIV20 = nullptr;

/// The import form's resource texts.
QString ImportResNumber();  ///< "Number"
QString ImportResInclude(); ///< "Include"

/// Whether a grid text goes to the workbook as a number: its whole text is
/// a finite decimal number written with a decimal point.
bool ExcelNumberOfText(const QString &text, double &value);
